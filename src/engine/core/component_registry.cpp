/*
 * Keeps one table from type name to factory and hook mask, which Create uses to build components.
 */
#include "engine/core/component_registry.h"

#include <map>

namespace engine {
namespace {

struct Entry {
  ComponentRegistry::Factory make;
  uint8_t frameHooks = FrameHooks::kAll;
};

std::map<std::string, Entry>& Factories() {
  // Built on first use, so registration works even during static initialisation.
  static std::map<std::string, Entry> factories;
  return factories;
}

}  // namespace

void ComponentRegistry::Register(const std::string& typeName, Factory factory, uint8_t frameHooks) {
  // Registering a name again replaces its entry.
  Factories()[typeName] = {std::move(factory), frameHooks};
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
  auto& factories = Factories();
  auto it = factories.find(typeName);
  if (it == factories.end()) return nullptr;
  std::unique_ptr<Component> component = it->second.make();
  // The factory returns a plain Component whose mask has every bit set, so the narrower one is
  // applied here.
  if (component) component->frameHooks_ = it->second.frameHooks;
  return component;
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
