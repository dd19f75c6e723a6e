// The racer's engine entry points: its physics binding hands it rigid bodies and contacts,
// which become the plain values the racer's rules read.
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "race/ingame_character_model.h"

namespace {

// The racer behind a collider: on the collider's own object, else on the object of the body
// the collider moves with (a racer's trigger sphere may sit on a child).
IngameCharacterModel* RacerBehind(const engine::SceneObject* object,
                                  const engine::Rigidbody* body) {
  IngameCharacterModel* racer = object ? FindRacer(*object) : nullptr;
  if (!racer && body) racer = FindRacer(body->gameObject());
  return racer;
}

}  // namespace

std::optional<RacerBody> ReadRacerBody(const engine::Rigidbody* body) {
  if (!body) return std::nullopt;
  return RacerBody{body->position(), body->velocity(), body->rotation() * engine::kForward};
}

IngameCharacterModel* FindRacer(const engine::SceneObject& object) {
  const RacerBinding* binding = object.GetComponent<RacerBinding>();
  return binding ? binding->GetRacerModel() : nullptr;
}

void IngameCharacterModel::OnCollisionEnter(engine::Rigidbody& body,
                                            const engine::Collision& contact) {
  RacerContact c;
  if (contact.gameObject) c.otherName = contact.gameObject->name();
  c.otherRacer = RacerBehind(contact.gameObject, contact.rigidbody);
  c.otherBody = ReadRacerBody(contact.rigidbody);
  c.points.reserve(contact.contacts.size());
  for (const engine::ContactPoint& p : contact.contacts) c.points.push_back(p.point);
  c.relativeVelocity = contact.relativeVelocity;
  OnCollisionEnter(*ReadRacerBody(&body), c);
}

void IngameCharacterModel::OnCollisionTrigger(engine::Rigidbody& body, engine::Collider& other) {
  const engine::Rigidbody* otherBody = other.attachedRigidbody();
  RacerTouch t;
  t.otherName = other.gameObject().name();
  t.otherRacer = RacerBehind(&other.gameObject(), otherBody);
  t.otherBody = ReadRacerBody(otherBody);
  OnCollisionTrigger(*ReadRacerBody(&body), t);
}
