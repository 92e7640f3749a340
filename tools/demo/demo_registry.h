// demo_registry.h: what the demo generator makes besides the texts. Each
// screen's file registers its own sheets and assets, so adding a screen to the
// demo adds a file and touches nothing shared.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

class DrawSurface;

// A picture written as cg/<name>.vxp.
struct DemoSheet {
  const char* name;
  int width, height;
  void (*draw)(DrawSurface*);
};

// Anything else (sounds, packs, movies): game_folder is CP932 and ends in '/'.
struct DemoAsset {
  const char* label;
  bool (*make)(const std::string& game_folder);
};

const std::vector<DemoSheet>& DemoSheets();
const std::vector<DemoAsset>& DemoAssets();

struct DemoSheetRegistrar {
  DemoSheetRegistrar(std::initializer_list<DemoSheet> sheets);
};
struct DemoAssetRegistrar {
  explicit DemoAssetRegistrar(const DemoAsset& asset);
};
