#include "engine/core/component_registry.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, ComponentRegistry::Factory>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory> factories;
  return factories;
}

}  // namespace

void ComponentRegistry::Register(const std::string& typeName, Factory factory) {
  Factories()[typeName] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
  auto& factories = Factories();
  auto it = factories.find(typeName);
  return it == factories.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& typeName) {
  return Factories().count(typeName) > 0;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Factories()) names.push_back(name);
  return names;
}

}  // namespace engine
