#include "engine/core/template.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/json_depth.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/settings_reader.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Far beyond any real object tree; a deeper one would exhaust the stack of the recursive builder.
constexpr int kMaxDepth = 64;
// The most objects one instantiation may create (a course with every coin is a few thousand).
constexpr size_t kMaxObjects = 20000;
// Levels of a component's settings (the deepest the game writes is four: particle curves).
constexpr int kMaxSettingsDepth = 32;

// Shared by every node of one instantiation: the chain of templates being built (to catch one
// that includes itself), the objects made so far, and the parts left out for a limit.
struct BuildBudget {
  std::vector<std::string> chain;
  size_t objects = 0;
  std::string firstLeftOut;  // the first part left out, as its line says it
  int leftOut = 0;
};

struct BuildContext {
  World& world;
  std::string path;  // resource path of the template being built, for messages
  int depth;         // of the object being built below the instantiated root
  BuildBudget& budget;
};

// Leaves out the part of the tree that passes a limit; the rest of the template is built. The
// instantiation says so in one line once it is whole.
void LeaveOut(const BuildContext& ctx, const std::string& what) {
  if (ctx.budget.leftOut++ == 0) ctx.budget.firstLeftOut = "Template \"" + ctx.path + "\": " + what;
}

void Complain(const BuildContext& ctx, const std::string& field, const std::string& what) {
  Log::Error("Template \"" + ctx.path + "\": " + field + ": " + what);
}

void ApplyTransform(const SettingsReader& node, SceneObject& object) {
  const SettingsReader transform = node.Object("transform");
  Vec3 v;
  Transform& t = object.transform();
  if (transform.Read("position", v)) t.SetLocalPosition(v);
  if (transform.Read("rotation", v)) t.SetLocalRotation(EulerDegrees(v));
  if (transform.Read("scale", v)) t.SetLocalScale(v);
}

void ApplyHeader(const nlohmann::json& node, SceneObject& object, const BuildContext& ctx) {
  const Log::Context where("Template \"" + ctx.path + "\"");
  const SettingsReader read(node);
  std::string name;
  if (read.Read("name", name)) object.SetName(name);
  int layer = 0;
  if (read.Read("layer", layer, Between(0, 31))) object.SetLayer(layer);
  bool active = true;
  if (read.Read("active", active)) object.SetActive(active);
  ApplyTransform(read, object);
}

void AddComponents(const nlohmann::json& node, SceneObject& object, const BuildContext& ctx) {
  auto it = node.find("components");
  if (it == node.end()) return;
  if (!it->is_array()) return Complain(ctx, "components", "expected an array");
  for (const nlohmann::json& entry : *it) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      Complain(ctx, "components", "entry without a \"type\" string");
      continue;
    }
    const std::string type = entry["type"].get<std::string>();
    auto component = ComponentRegistry::Create(type);
    if (!component) {
      Complain(ctx, "components", "unknown component type \"" + type + "\"");
      continue;
    }
    // Settings are read in place: a copy recurses once per level of nesting, and so may a
    // component reading them, so settings deeper than any component reads are left out whole.
    if (JsonDeeperThan(entry, kMaxSettingsDepth)) {
      LeaveOut(ctx, "components." + type + ": settings nested deeper than " +
                        std::to_string(kMaxSettingsDepth) + " levels");
      continue;
    }
    // Attached first (it wakes only once the tree is whole), so its settings may name its object.
    Component* attached = object.Attach(std::move(component), type);
    const Log::Context where("Template \"" + ctx.path + "\": components." + type);
    attached->Configure(entry);
  }
}

SceneObject* BuildNode(const nlohmann::json& node, SceneObject* parent, const BuildContext& ctx);

void AddChildren(const nlohmann::json& node, SceneObject& object, const BuildContext& ctx) {
  auto it = node.find("children");
  if (it == node.end()) return;
  if (!it->is_array()) return Complain(ctx, "children", "expected an array");
  if (ctx.depth + 1 >= kMaxDepth) {
    return LeaveOut(ctx, "children nested deeper than " + std::to_string(kMaxDepth) + " levels");
  }
  const BuildContext inner{ctx.world, ctx.path, ctx.depth + 1, ctx.budget};
  for (const nlohmann::json& child : *it) BuildNode(child, &object, inner);
}

std::string CycleText(const std::vector<std::string>& chain, const std::string& again) {
  std::string text;
  for (const std::string& link : chain) text += link + " -> ";
  return text + again;
}

SceneObject* BuildNested(const nlohmann::json& node, SceneObject* parent, const BuildContext& ctx) {
  const auto& ref = node["template"];
  if (!ref.is_string()) {
    Complain(ctx, "template", "expected a resource path");
    return nullptr;
  }
  const std::string nestedPath = ref.get<std::string>();
  std::vector<std::string>& chain = ctx.budget.chain;
  if (std::find(chain.begin(), chain.end(), nestedPath) != chain.end()) {
    LeaveOut(ctx, "includes itself: " + CycleText(chain, nestedPath));
    return nullptr;
  }
  auto nested = LoadTemplate(ctx.world, nestedPath);
  if (!nested) return nullptr;
  chain.push_back(nestedPath);
  BuildContext inner{ctx.world, nestedPath, ctx.depth, ctx.budget};
  SceneObject* object = BuildNode(nested->root, parent, inner);
  chain.pop_back();
  if (!object) return object;
  // The referencing node's own fields win over the nested root's.
  ApplyHeader(node, *object, ctx);
  AddComponents(node, *object, ctx);
  AddChildren(node, *object, ctx);
  return object;
}

SceneObject* BuildNode(const nlohmann::json& node, SceneObject* parent, const BuildContext& ctx) {
  if (!node.is_object()) {
    Complain(ctx, "node", "expected an object");
    return nullptr;
  }
  if (node.contains("template")) return BuildNested(node, parent, ctx);
  if (++ctx.budget.objects > kMaxObjects) {
    LeaveOut(ctx, "more than " + std::to_string(kMaxObjects) + " objects");
    return nullptr;
  }
  SceneObject* object = ctx.world.CreateObject("GameObject", parent);
  ApplyHeader(node, *object, ctx);
  AddComponents(node, *object, ctx);
  AddChildren(node, *object, ctx);
  return object;
}

}  // namespace

namespace {

struct ImporterTable {
  std::vector<std::string> extensions{".json"};
  std::vector<Template::Importer> importers;
};

ImporterTable& Importers() {
  static ImporterTable table;
  return table;
}

}  // namespace

void Template::RegisterImporter(Importer importer) {
  ImporterTable& table = Importers();
  for (const std::string& ext : importer.extensions) table.extensions.push_back(ext);
  table.importers.push_back(std::move(importer));
}

const std::vector<std::string>& Template::Extensions() {
  return Importers().extensions;
}

std::shared_ptr<Template> Template::FromBytes(std::string bytes, std::string_view path,
                                              World* world) {
  for (const Importer& importer : Importers().importers) {
    if (importer.accepts(bytes)) return importer.import(std::move(bytes), path, world);
  }
  auto tmpl = std::make_shared<Template>();
  try {
    tmpl->root = nlohmann::json::parse(bytes);
  } catch (const std::exception& e) {
    Log::Error("Template \"" + std::string(path) + "\": cannot parse");
    Log::Error("Template \"" + std::string(path) + "\": " + e.what());
    return nullptr;
  }
  tmpl->path = std::string(path);  // its messages name it, loaded by path or not
  return tmpl;
}

std::shared_ptr<Template> LoadTemplate(World& world, std::string_view path) {
  return Resources::Load<Template>(path, &world);
}

SceneObject* BuildFromTemplate(World& world, const Template& tmpl, SceneObject* parent) {
  BuildBudget budget;
  budget.chain.push_back(tmpl.path);
  BuildContext ctx{world, tmpl.path, 0, budget};
  SceneObject* root = BuildNode(tmpl.root, parent, ctx);
  // Said once while the template's file stays as it is, not for every object built from it.
  constexpr const char* kLeftOut = "template parts left out";
  if (budget.leftOut > 0 && !Resources::FailedBefore(kLeftOut, tmpl.path, Template::Extensions())) {
    Log::Error(budget.firstLeftOut + "; left out" +
               (budget.leftOut > 1 ? " with " + std::to_string(budget.leftOut - 1) + " more parts"
                                   : std::string()));
    Resources::RememberFailure(kLeftOut, tmpl.path, Template::Extensions());
  }
  return root;
}

}  // namespace engine
