// assets_movie.cpp: the demo's movie, two seconds of the test picture and tone
// at the window's size.
#include "demo_registry.h"
#include "platform/movie_encoder.h"

namespace {

bool MakeMovie(const std::string& game_folder) {
  return platform::EncodeTestClip((game_folder + "movie/demo.mkv").c_str(),
                                  platform::TestClipSpec{});
}

const DemoAssetRegistrar kMovie{{"movie/demo.mkv", MakeMovie}};

}  // namespace
