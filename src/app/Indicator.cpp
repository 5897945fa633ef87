#include "app/Indicator.h"

#include <vector>

#include "engine/core/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"

namespace app {
namespace {

struct FadeHooks : engine::WorldExtension {
  std::vector<std::function<void()>> hooks;
};

}  // namespace

void Indicator::OnFadeScene(engine::World& world, std::function<void()> hook) {
  world.Ext<FadeHooks>().hooks.push_back(std::move(hook));
}

void Indicator::FadeScene(const std::string& sceneName, float, float, float, float,
                          std::function<void()> callback) {
  engine::World* w = GetWorld();
  if (!w) return;
  if (auto* fade = w->FindExt<FadeHooks>()) {
    const auto hooks = fade->hooks;  // a hook may add another
    for (const auto& hook : hooks) hook();
  }
  w->Scenes().Load(sceneName);
  if (callback) callback();
}

void Indicator::OnCreate() {
  KestoSingleton<Indicator>::OnCreate();
  if (GetNode()->IsDestroyed()) return;  // a duplicate
  MakeWhiteImage();
}

void Indicator::MakeWhiteImage() {
  engine::World* w = GetWorld();
  if (!w || imgWhite_) return;
  engine::Node* n = GetNode()->CreateChild("Image_White");
  auto* img = n->AddComponent<engine::Image>();
  img->size = w->GetCamera().screenSize * w->GetCamera().unitsPerPixel * 2;
  img->color = {1, 1, 1, 0};
  imgWhite_.Reset(img);
}

void Indicator::ShowWhiteEffect(float value, float duration, float delay) {
  engine::World* w = GetWorld();
  if (!w) return;
  MakeWhiteImage();
  w->Tweens().Stop(whiteTween_);
  imgWhite_->color = {1, 1, 1, 0};
  engine::Handle<engine::Image> image = imgWhite_;
  auto alpha = [image](float a) {
    if (engine::Image* img = image.Get()) img->color.a = a;
  };
  engine::Handle<Indicator> self(this);
  engine::TweenSpec up;
  up.from = 0;
  up.to = value;
  up.duration = duration;
  up.delay = delay;
  up.realTime = true;
  up.apply = alpha;
  up.owner = this;
  up.onComplete = [self, alpha, value, duration] {
    Indicator* me = self.Get();
    if (!me || !me->GetWorld()) return;
    engine::TweenSpec down;
    down.from = value;
    down.to = 0;
    down.duration = duration;
    down.realTime = true;
    down.apply = alpha;
    down.owner = me;
    me->whiteTween_ = me->GetWorld()->Tweens().Start(std::move(down));
  };
  whiteTween_ = w->Tweens().Start(std::move(up));
}

bool Indicator::SceneNameIs(const std::string& name) {
  engine::World* w = engine::World::Current();
  return w && w->Scenes().ActiveName() == name;
}

}  // namespace app
