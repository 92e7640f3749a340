// demo_registry.cpp: the lists behind the registrars. Function-local so a
// registrar in any file may run first.
#include "demo_registry.h"

namespace {
std::vector<DemoSheet>& Sheets() {
  static std::vector<DemoSheet> sheets;
  return sheets;
}
std::vector<DemoAsset>& Assets() {
  static std::vector<DemoAsset> assets;
  return assets;
}
}  // namespace

const std::vector<DemoSheet>& DemoSheets() { return Sheets(); }
const std::vector<DemoAsset>& DemoAssets() { return Assets(); }

DemoSheetRegistrar::DemoSheetRegistrar(std::initializer_list<DemoSheet> sheets) {
  Sheets().insert(Sheets().end(), sheets.begin(), sheets.end());
}
DemoAssetRegistrar::DemoAssetRegistrar(const DemoAsset& asset) { Assets().push_back(asset); }
