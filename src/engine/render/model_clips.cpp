// A glTF model's animations as the animator's clips ("<model path>#<clip name>").
#include "engine/anim/animation_clip.h"
#include "engine/core/log.h"
#include "engine/render/model.h"

namespace engine {
namespace {

ClipProperty PropertyOf(ModelClipChannel::Property p) {
  switch (p) {
    case ModelClipChannel::Property::Position:
      return ClipProperty::Position;
    case ModelClipChannel::Property::Rotation:
      return ClipProperty::Rotation;
    case ModelClipChannel::Property::Scale:
      return ClipProperty::Scale;
  }
  return ClipProperty::Position;
}

// The new clip owns copies of all it needs, so it can outlive the model. Its length is the model
// clip's duration even when channels are dropped below.
std::shared_ptr<AnimationClip> ConvertClip(const ModelClip& source, std::string_view reference) {
  auto clip = std::make_shared<AnimationClip>();
  clip->path = std::string(reference);
  clip->length = source.duration;
  for (const ModelClipChannel& in : source.channels) {
    // Keys pair times[k] with values[k], so a channel with no keys or with unequal counts is left
    // out; the clip's other channels still convert.
    if (in.times.empty() || in.times.size() != in.values.size()) continue;
    ClipChannel out;
    out.path = in.targetPath;
    out.property = PropertyOf(in.property);
    out.interpolation = in.interpolation == ModelClipChannel::Interpolation::Step
                            ? ClipInterpolation::Step
                            : ClipInterpolation::Linear;
    for (size_t k = 0; k < in.times.size(); ++k) out.keys.push_back({in.times[k], in.values[k]});
    clip->channels.push_back(std::move(out));
  }
  return clip;
}

}  // namespace

void RegisterModelClipLoader() {
  // Each successful call converts afresh and returns a new AnimationClip; only the model behind it
  // is shared, through LoadModel.
  SetGltfClipLoader([](World& world, std::string_view file,
                       std::string_view name) -> std::shared_ptr<AnimationClip> {
    auto model = LoadModel(world, file);
    if (!model) return nullptr;  // LoadModel named the file
    // The pointer reaches into the model's own clips, so `model` has to stay in scope until
    // ConvertClip has copied the channels.
    const ModelClip* clip = model->FindClip(name);
    const std::string reference = std::string(file) + "#" + std::string(name);
    if (!clip) {
      Log::Error("Animation clip \"" + reference + "\": no such clip in the model");
      return nullptr;
    }
    return ConvertClip(*clip, reference);
  });
}

}  // namespace engine
