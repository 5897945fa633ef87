/*
 * Runs the scene fade, the white flash, the busy signs and the message on parts found once in
 * OnCreate. Fade is a sequence that alternates alpha tweens with waits, and its isFade flag keeps
 * popups from stopping time meanwhile. The parts are held in handles and tested before use, so a
 * template that lacks one only loses that effect.
 */
#include "app/Indicator.h"

#include <vector>

#include "app/KestoPopup.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

struct FadeHooks : engine::WorldExtension {
  std::vector<std::function<void()>> hooks;
};

template <class C>
engine::Handle<C> Part(engine::Node& root, const char* path) {
  engine::Node* n = root.FindPath(path);
  return engine::Handle<C>(n ? n->GetComponent<C>() : nullptr);
}

}  // namespace

void Indicator::OnCreate() {
  KestoSingleton::OnCreate();
  engine::Node& root = *GetNode();
  if (root.IsDestroyed()) return;  // a duplicate
  canvas.Reset(root.Find("Canvas"));
  engine::Node& top = canvas ? *canvas.Get() : root;
  indicator.Reset(top.Find("Indicator"));
  networkIndicator.Reset(top.Find("NetworkIndicator"));
  imgBlack = Part<engine::Image>(top, "Indicator/Image_Black");
  imgWhite = Part<engine::Image>(top, "Image_White");
  cgFade = Part<engine::Image>(top, "Fade");
  txtMessage = Part<engine::Text>(top, "Text_Message");
  Hide();
}

void Indicator::OnFadeScene(engine::World& world, std::function<void()> hook) {
  world.Ext<FadeHooks>().hooks.push_back(std::move(hook));
}

bool Indicator::SceneNameIs(const std::string& name) {
  engine::World* w = engine::World::Current();
  return w && w->Scenes().ActiveName() == name;
}

void Indicator::FadeScene(const std::string& sceneName, float, float fadeFrom, float fadeTo,
                          float duration, std::function<void()> callback) {
  engine::World* w = GetWorld();
  if (!w) return;
  // Hooks run here, before the sequence starts; one added by a hook waits for the next fade.
  if (auto* fade = w->FindExt<FadeHooks>()) {
    const auto hooks = fade->hooks;  // a hook may add another
    for (const auto& hook : hooks) hook();
  }
  StartSequence(Fade(sceneName, fadeFrom, fadeTo, duration, std::move(callback)));
}

// The flag is shared by the tween and the waiting Fade, so it lives as long as either needs it.
// The tween starts from the cover's present alpha, so uncovering goes on from where covering
// ended.
std::shared_ptr<bool> Indicator::FadeCover(float to, float duration) {
  auto done = std::make_shared<bool>(false);
  engine::Image* cover = cgFade.Get();
  // With nothing to tween, the flag is true at once; otherwise Fade would wait forever.
  if (!cover) {
    *done = true;
    return done;
  }
  engine::TweenSpec fade;
  fade.from = cover->color.a;
  fade.to = to;
  fade.duration = duration;
  fade.owner = this;
  engine::Handle<engine::Image> handle(cover);
  fade.apply = [handle](float a) {
    if (engine::Image* img = handle.Get()) img->color.a = a;
  };
  fade.onComplete = [done] { *done = true; };
  GetWorld()->Tweens().Start(std::move(fade));
  return done;
}

// Name and callback are taken by value because the coroutine outlives the call. With a duration of
// 0.5 s, covering, holding and uncovering take 0.5 s each: about 1.5 s plus the wait for the load.
engine::Sequence Indicator::Fade(std::string sceneName, float fadeFrom, float fadeTo,
                                 float duration, std::function<void()> callback) {
  engine::World& world = *GetWorld();
  // Set before CheckResume, which leaves time stopped under a pausing popup unless a fade is
  // running; the fade itself needs scaled time to advance.
  isFade = true;
  // Time runs during the fade even under a pausing popup.
  KestoPopup::CheckResume();
  if (engine::Image* cover = cgFade.Get()) {
    cover->color.a = fadeFrom;
    cover->GetNode()->SetActive(true);
  }
  // Awaiters that hold captures are named: GCC 12 destroys a temporary one twice.
  std::shared_ptr<bool> covered = FadeCover(fadeTo, duration);
  auto coveredWait = engine::WaitUntil([covered] { return *covered; });
  co_await coveredWait;
  co_await engine::WaitSeconds(duration);
  // The scene loads at the end of the frame; the singletons survive it.
  const uint64_t loads = world.Scenes().LoadCount();
  // The count was read before the request, so the wait cannot miss the load. If Load returns false
  // there is nothing to wait for, and the cover lifts from the present scene.
  if (world.Scenes().Load(sceneName)) {
    auto loaded = engine::WaitUntil([&world, loads] { return world.Scenes().LoadCount() > loads; });
    co_await loaded;
  }
  std::shared_ptr<bool> uncovered = FadeCover(0, duration);
  auto uncoveredWait = engine::WaitUntil([uncovered] { return *uncovered; });
  co_await uncoveredWait;
  if (engine::Image* cover = cgFade.Get()) cover->GetNode()->SetActive(false);
  // For whoever follows the game from its log (the window tests): the scene can be played.
  engine::log::Info("Scene " + sceneName + " shown");
  // The callback still runs with isFade set. The flag then falls before CheckPause, which does
  // nothing during a fade, so a pausing popup opened meanwhile stops time only now.
  if (callback) callback();
  isFade = false;
  KestoPopup::CheckPause();
}

void Indicator::ShowWhiteEffect(float value, float duration, float delay) {
  engine::Image* white = imgWhite.Get();
  engine::World* w = GetWorld();
  if (!white || !w) return;
  w->Tweens().Stop(white_);
  white->color = engine::Color{1, 1, 1, 0};
  white->GetNode()->SetActive(true);
  engine::Handle<engine::Image> handle(white);
  auto apply = [handle](float a) {
    if (engine::Image* img = handle.Get()) img->color.a = a;
  };
  engine::TweenSpec up;
  up.from = 0;
  up.to = value;
  up.duration = duration;
  up.delay = delay;
  up.owner = this;
  up.apply = apply;
  // Back and forth: up to the value, then down to 0 over the same time.
  up.onComplete = [this, value, duration, apply] {
    engine::TweenSpec down;
    down.from = value;
    down.to = 0;
    down.duration = duration;
    down.owner = this;
    down.apply = apply;
    // white_ now names the downward half, so a new flash can stop that too.
    white_ = GetWorld()->Tweens().Start(std::move(down));
  };
  white_ = w->Tweens().Start(std::move(up));
}

void Indicator::Show(bool black) {
  if (engine::Node* n = indicator.Get()) n->SetActive(true);
  if (engine::Image* img = imgBlack.Get()) {
    img->SetEnabled(black);
    img->color = engine::Color{0, 0, 0, kBusyDim};
  }
}

void Indicator::Hide() {
  if (engine::Node* n = indicator.Get()) n->SetActive(false);
}

bool Indicator::IsActive() const {
  engine::Node* n = indicator.Get();
  return n && n->ActiveSelf();
}

void Indicator::ShowNetwork() {
  if (engine::Node* n = networkIndicator.Get()) n->SetActive(true);
}

void Indicator::HideNetwork() {
  if (engine::Node* n = networkIndicator.Get()) n->SetActive(false);
}

void Indicator::ShowMessage(const std::string& msg, float fadeIn, float duration, float fadeOut) {
  engine::Text* text = txtMessage.Get();
  engine::World* w = GetWorld();
  if (!text || !w) return;
  // Both the old sequence and its tween are stopped; either could otherwise still change the alpha
  // of the new text.
  if (message_) StopSequence(message_);
  w->Tweens().Stop(messageTween_);
  text->text = msg;
  text->GetNode()->SetLocalPosition(engine::Vec3{0, 0, 0});
  text->GetNode()->SetActive(true);
  text->color = engine::Color{1, 1, 1, 0};
  engine::Handle<engine::Text> handle(text);
  engine::TweenSpec in;
  in.from = 0;
  in.to = 1;
  in.duration = fadeIn;
  in.owner = this;
  in.apply = [handle](float a) {
    if (engine::Text* t = handle.Get()) t->color.a = a;
  };
  messageTween_ = w->Tweens().Start(std::move(in));
  message_ = StartSequence(Message(fadeIn, duration, fadeOut));
}

// Waits out the fade-in that ShowMessage started and then the stay. With 0.5, 2 and 0.5 s, the
// fade-out begins at 2.5 s and ends at 3 s.
engine::Sequence Indicator::Message(float fadeIn, float duration, float fadeOut) {
  co_await engine::WaitSeconds(fadeIn);
  co_await engine::WaitSeconds(duration);
  if (engine::Text* text = txtMessage.Get()) {
    engine::Handle<engine::Text> handle(text);
    engine::TweenSpec out;
    out.from = text->color.a;
    out.to = 0;
    out.duration = fadeOut;
    out.owner = this;
    out.apply = [handle](float a) {
      if (engine::Text* t = handle.Get()) t->color.a = a;
    };
    messageTween_ = GetWorld()->Tweens().Start(std::move(out));
  }
  // Cleared as the fade-out starts, so MessageShowing is already false while the text fades;
  // messageTween_ still lets a new message stop that tween.
  message_ = {};
}

}  // namespace app
