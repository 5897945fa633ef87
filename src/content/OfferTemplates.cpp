// Templates of the in-stage offers (the start bonus with its stage preview, the revive, the
// last chance's gift button and its bonus offer) and of the rewarded-video manager with the
// desktop's simulated video card. Labels named "Term_{term}" show the term's text in the
// player's language; the texts here are what shows without one.
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/KestoSingleton.h"
#include "app/SpritePool.h"
#include "app/TemplatePool.h"
#include "audio/ButtonClickSound.h"
#include "content/Content.h"
#include "content/NodeKit.h"
#include "content/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "profile/rewards/LastChanceButtonPopup.h"
#include "profile/rewards/LastChancePopup.h"
#include "profile/rewards/RevivePopup.h"
#include "profile/rewards/StartBonusPopup.h"
#include "services/AdVideoCard.h"
#include "services/AdsManager.h"

namespace content {
namespace {

using engine::AnimProperty;
using engine::Color;
using engine::Node;
using engine::Vec2;

// Larger than any window's letterbox: a cover hides the whole screen.
constexpr Vec2 kScreenCover{2400, 3000};

// Used for the quieter lines, such as the stage's name, the explanations under the titles and the
// video card's title and hint.
const Color kPale{0.75f, 0.8f, 0.95f, 1};

// Appends one track to a state; each key is a time in seconds and the value reached then. The
// clips below give a state all its tracks before passing it to the controller's Add.
void Track(engine::AnimState& s, const char* target, AnimProperty p,
           std::vector<engine::AnimKey> keys) {
  s.tracks.push_back(engine::AnimTrack{target, p, std::move(keys)});
}

// The flash of the shock-gauge offer once it is bought.
std::shared_ptr<const engine::AnimController> ShockClip() {
  // Built on the first call and kept for the program's life, so every copy of the popup shares one
  // read-only controller and keeps only its own playback.
  static auto clip = [] {
    auto c = std::make_shared<engine::AnimController>();
    auto idle = State("Idle", 0);
    // A single key at 0 holds the flash invisible while nothing plays.
    Track(idle, "", AnimProperty::ImageAlpha, {{0, 0}});
    c->Add(idle);
    // The flash fades from 0.9 to nothing while it swells from 0.9 to 1.5 of its size, then goes
    // back to Idle by the state's third argument. Both tracks end at 0.6 s, the state's own
    // length; change them together.
    auto flash = State("StartBonusShock", 0.6f, "Idle");
    Track(flash, "", AnimProperty::ImageAlpha, {{0, 0.9f}, {0.6f, 0}});
    Track(flash, "", AnimProperty::Scale, {{0, 0.9f}, {0.6f, 1.5f}});
    c->Add(flash);
    c->defaultState = "Idle";
    return std::shared_ptr<const engine::AnimController>(c);
  }();
  return clip;
}

// The gift box: it rocks while it waits, and closes away when the offer ends.
std::shared_ptr<const engine::AnimController> GiftClip() {
  static auto clip = [] {
    auto c = std::make_shared<engine::AnimController>();
    auto wait = State("UIGiftWait", 1.2f);
    wait.loop = true;
    // The rocking takes the first 0.3 s and the box then rests until 1.2 s, so each loop has 0.9 s
    // of stillness. It begins and ends at angle 0, which keeps the loop's seam from showing as a
    // jump.
    Track(wait, "", AnimProperty::Rotation,
          {{0, 0}, {0.1f, 10}, {0.2f, -10}, {0.3f, 0}, {1.2f, 0}});
    c->Add(wait);
    auto close = State("UIGiftClose", 0.3f);
    // The box turns a quarter circle while it fades out. This state names no state to follow it
    // and does not loop, so the box is not sent back to its rocking from here.
    Track(close, "", AnimProperty::Rotation, {{0, 0}, {0.3f, 90}});
    Track(close, "", AnimProperty::ImageAlpha, {{0, 1}, {0.3f, 0}});
    c->Add(close);
    c->defaultState = "UIGiftWait";
    return std::shared_ptr<const engine::AnimController>(c);
  }();
  return clip;
}

// Every offer opens and closes as every popup does (PopupClip).
void AddOfferAnimator(Node& popup) {
  AddPopupAnimator(popup);
}

// The frame is centred and always named "Panel", the name by which clips such as the message's
// address a popup's panel.
Node* AddPanelOf(Node& root, Vec2 size) {
  Node* panel = AddFrame(root, "Panel", {0, 0}, size);
  return panel;
}

// The term is part of the node's name: "Offer_Play" gives "Term_Offer_Play". Code that looks a
// label up must use the full name, as MakeRevive does, so a changed prefix or term has to be
// changed there too.
Node* AddTerm(Node& parent, const std::string& term, const std::string& text, Vec2 at, float size,
              Color color = {1, 1, 1, 1}) {
  return AddLabel(parent, "Term_" + term, text, at, size, color);
}

// A button: its face, its label (a term) and the click sound; the popup binds it.
Node* AddOfferButton(Node& parent, const std::string& name, const std::string& term,
                     const std::string& label, Vec2 at, Vec2 size, Color color) {
  // AddPanel brings the Image whose corners are rounded on the next line. The node is returned so
  // that the caller can hang a video mark, a coin or a price on it; these are then placed relative
  // to the button's centre.
  Node* n = AddPanel(parent, name, at, size, color, engine::ImageShape::RoundedRect);
  n->GetComponent<engine::Image>()->cornerRadius = 18;
  AddTerm(*n, term, label, {0, 0}, 32);
  n->AddComponent<engine::Button>();
  n->AddComponent<audio::ButtonClickSound>();
  return n;
}

// A mark that a button's offer is paid for with a rewarded video.
void AddVideoMark(Node& button, Vec2 at) {
  // The dark disc is a child of the white plate and moves with it, so callers choose only the
  // plate's place on the button.
  Node* mark = AddPanel(button, "Image_Video", at, {44, 30}, Color{1, 1, 1, 0.9f},
                        engine::ImageShape::RoundedRect);
  AddPanel(*mark, "Image_Play", {2, 0}, {16, 16}, Color{0.15f, 0.2f, 0.35f, 1},
           engine::ImageShape::Circle);
}

// --- the start bonus ------------------------------------------------------------------------

std::unique_ptr<Node> MakeStartBonus() {
  // Builds the tree from the panel down and puts the popup's behaviour on last, when every node it
  // may look for by name exists. The node names are therefore a contract with that class and not
  // mere labels.
  auto popup = std::make_unique<Node>("Popup_StartBonus");
  popup->AddComponent<engine::InputBlocker>();  // the field below takes no touch
  AddOfferAnimator(*popup);
  Node* panel = AddPanelOf(*popup, {640, 1000});
  AddTerm(*panel, "Offer_StartBonus", "Start bonus", {0, 445}, 50, Color{1, 0.85f, 0.25f, 1});
  AddLabel(*panel, "Text_Stage", "", {0, 385}, 38, kPale);

  // The stage's preview: a masked view of its blocks and items at 0.8 of their size.
  constexpr Vec2 kView{600, 500};
  // The content starts exactly as large as the view, so there is nothing to scroll until a larger
  // content size is set. The mask has the same size as the view and cuts off whatever reaches
  // beyond it.
  Node* view = AddPanel(*panel, "Scroll_Preview", {0, 100}, kView, Color{0.05f, 0.06f, 0.12f, 1},
                        engine::ImageShape::Rect);
  auto* scroll = view->AddComponent<engine::ScrollView>();
  scroll->viewportSize = kView;
  scroll->contentSize = kView;
  view->AddComponent<engine::RectMask>()->size = kView;
  // Left empty here: the template holds no stage, so the preview's blocks and items have to be
  // added once the stage is known.
  view->CreateChild("Content");

  // The two offers side by side.
  Node* offers = panel->CreateChild("Offers");
  // The offers stand 150 to each side and are 270 wide, so they reach from 15 to 285 on their
  // side: a gap of 30 between them, inside a panel that ends at 320.
  offers->SetLocalPosition(0, -250);
  Node* balls = AddOfferButton(*offers, "Button_ExtraBalls", "Offer_ExtraBalls", "+50 balls",
                               {-150, 0}, {270, 120}, kGreen);
  AddVideoMark(*balls, {0, -42});
  // The flash and the button share this area as siblings. Were the flash a child of the button, or
  // the button of the flash, the one's scaling or hiding would carry over to the other.
  Node* area = offers->CreateChild("Area_ShockGauge");
  area->SetLocalPosition(150, 0);
  // Made before the button, and 20 larger both ways, so that it stands out by 10 on each side. Its
  // alpha starts at 0, as in the clip's Idle.
  Node* shock = AddPanel(*area, "Particle_Shock", {0, 0}, {290, 140}, Color{1, 0.92f, 0.2f, 0},
                         engine::ImageShape::RoundedRect);
  // This popup pauses the game, so in scaled time the flash would stand still.
  shock->AddComponent<engine::Animator>(ShockClip())->useUnscaledTime = true;
  Node* gauge = AddOfferButton(*area, "Button_ShockGauge", "Offer_FullGauge", "Full gauge", {0, 0},
                               {270, 120}, kOrange);
  AddPanel(*gauge, "Image_Coin", {-40, -40}, {28, 28}, Color{1, 1, 1, 1})
      ->GetComponent<engine::Image>()
      ->sprite = app::SpritePool::Get(app::SpritePool::COIN);
  // The price is read from the popup's own constant, so the label cannot drift from the amount
  // declared there.
  AddLabel(*gauge, "Text_Price",
           std::to_string(profile::rewards::StartBonusPopup::PRICE_SHOCK_GAUGE), {10, -40}, 26);

  AddOfferButton(*panel, "Button_Menu", "Offer_Menu", "Menu", {-150, -410}, {250, 90}, kBlue);
  // The button that reads "Play" is the node named Button_Close: starting the stage and closing
  // the offer are one button here.
  AddOfferButton(*panel, "Button_Close", "Offer_Play", "Play", {150, -410}, {250, 90}, kGrey);
  auto* behaviour = popup->AddComponent<profile::rewards::StartBonusPopup>();
  behaviour->IsPauseGame = true;
  return popup;
}

// --- the revive -----------------------------------------------------------------------------

std::unique_ptr<Node> MakeRevive() {
  // Two ways to go on, by video or by coins, stand above a plain refusal. As in the other offers,
  // the behaviour is added after the tree is complete.
  auto popup = std::make_unique<Node>("Popup_Revive");
  popup->AddComponent<engine::InputBlocker>();
  AddOfferAnimator(*popup);
  Node* panel = AddPanelOf(*popup, {600, 700});
  AddTerm(*panel, "Offer_Revive", "Continue?", {0, 270}, 54, Color{1, 0.85f, 0.25f, 1});
  AddTerm(*panel, "Offer_ReviveInfo", "The three lowest rows are cleared", {0, 200}, 28, kPale);
  // Both ways to continue hang under this one node, while "Give up" hangs on the panel. Switching
  // the area off therefore removes the two offers and leaves the way out.
  Node* area = panel->CreateChild("Area_Revive");
  Node* video = AddOfferButton(*area, "Button_Ads", "Offer_Watch", "Watch a video", {0, 70},
                               {440, 110}, kGreen);
  AddVideoMark(*video, {-180, 0});
  Node* coins = AddOfferButton(*area, "Button_Coin", "Offer_ReviveCoins", "Revive", {0, -70},
                               {440, 110}, kOrange);
  // The label is made at the button's centre and moved left to make room for the coin at 80 and
  // the price at 145. The lookup's result is used at once, so the name must match the term given
  // above.
  coins->Find("Term_Offer_ReviveCoins")->SetLocalPosition(-70, 0);
  AddPanel(*coins, "Image_Coin", {80, 0}, {36, 36}, Color{1, 1, 1, 1})
      ->GetComponent<engine::Image>()
      ->sprite = app::SpritePool::Get(app::SpritePool::COIN);
  // Empty in the template, unlike the start bonus's price: it has to be filled in before the popup
  // is read.
  AddLabel(*coins, "Text_Price", "", {145, 0}, 34);
  AddOfferButton(*panel, "Button_NoRevive", "Offer_GiveUp", "Give up", {0, -240}, {300, 90}, kGrey);
  auto* behaviour = popup->AddComponent<profile::rewards::RevivePopup>();
  behaviour->IsPauseGame = true;
  return popup;
}

// --- the last chance ------------------------------------------------------------------------

std::unique_ptr<Node> MakeLastChanceButton() {
  // No cover and no dim: the player aims around it.
  auto popup = std::make_unique<Node>("Popup_LastChanceButton");
  // This popup leaves IsPauseGame at its default, while the three larger offers set it.
  AddOfferAnimator(*popup);
  Node* frame = popup->CreateChild("Frame_Gift");
  // The frame is tied to the lower right corner and not to the centre, so it keeps its distance
  // from that corner when the window's shape changes. The glow, the box and the "x2" are its
  // children and follow it.
  auto* rect = frame->AddComponent<engine::RectLayout>();
  rect->anchor = {1, 0};
  rect->anchoredPosition = {-95, 300};
  rect->size = {150, 150};
  // The glow is 180 across and the box 110, which leaves a ring of 35 around it. It has no Button,
  // so only the box itself is pressed.
  AddPanel(*frame, "Particle_Gift", {0, 0}, {180, 180}, Color{1, 0.85f, 0.3f, 0.35f},
           engine::ImageShape::Circle);
  Node* gift = AddPanel(*frame, "Button_Gift", {0, 0}, {110, 110}, Color{1, 1, 1, 1});
  gift->GetComponent<engine::Image>()->sprite = app::SpritePool::Get(app::SpritePool::BOX_CLOSE);
  gift->AddComponent<engine::Button>();
  gift->AddComponent<audio::ButtonClickSound>();
  auto* giftAnimator = gift->AddComponent<engine::Animator>(GiftClip());
  // Real time keeps the box rocking and closing even when the game's clock is stopped.
  giftAnimator->useUnscaledTime = true;
  AddLabel(*frame, "Text_Double", "x2", {0, -75}, 30, Color{1, 0.85f, 0.25f, 1});
  auto* behaviour = popup->AddComponent<profile::rewards::LastChanceButtonPopup>();
  behaviour->IsStackable = true;
  behaviour->NoFadeBlack = true;
  return popup;
}

// The template holds all five bonuses and shows none; whoever opens the popup must switch on the
// one that is offered.
std::unique_ptr<Node> MakeLastChance() {
  auto popup = std::make_unique<Node>("Popup_LastChance");
  popup->AddComponent<engine::InputBlocker>();
  AddOfferAnimator(*popup);
  Node* panel = AddPanelOf(*popup, {580, 680});
  AddTerm(*panel, "Offer_LastChance", "Last chance!", {0, 270}, 54, Color{1, 0.85f, 0.25f, 1});
  AddTerm(*panel, "Offer_LastChanceInfo", "Watch a video for a free bonus", {0, 205}, 28, kPale);
  // The five bonuses' pictures, in the order of their numbers.
  Node* bonus = panel->CreateChild("Bonus");
  bonus->SetLocalPosition(0, 50);
  // The position in this table is the bonus's number and ends up in the node's name, "Bonus_0" to
  // "Bonus_4". Reordering the rows would show the wrong picture for a bonus.
  const struct {
    const char* sprite;
    const char* term;
    const char* text;
  } pictures[] = {{app::SpritePool::SKILL1, "Offer_Skill1", "Half life"},
                  {app::SpritePool::SKILL2, "Offer_Skill2", "Move up"},
                  {app::SpritePool::SKILL3, "Offer_Skill3", "Safety zone"},
                  {app::SpritePool::SKILL4, "Offer_Skill4", "Delete a line"},
                  {nullptr, "Offer_Gauge", "Shock gauge"}};
  // The count is written out, so a sixth picture needs both a new row and a new limit here.
  for (int i = 0; i < 5; ++i) {
    Node* picture = bonus->CreateChild("Bonus_" + std::to_string(i));
    // A picture with a sprite gets a white tint, which leaves its colours as painted. The gauge
    // has no sprite and shows as a plain yellow disc.
    Node* icon = AddPanel(*picture, "Image_Bonus", {0, 20}, {150, 150},
                          pictures[i].sprite ? Color{1, 1, 1, 1} : Color{1, 0.9f, 0.2f, 1},
                          engine::ImageShape::Circle);
    if (pictures[i].sprite)
      icon->GetComponent<engine::Image>()->sprite = app::SpritePool::Get(pictures[i].sprite);
    AddTerm(*picture, pictures[i].term, pictures[i].text, {0, -80}, 34);
    // All five stand on the same spot, so more than one active would overlap.
    picture->SetActive(false);
  }
  Node* video = AddOfferButton(*panel, "Button_Ads", "Offer_Watch", "Watch a video", {0, -140},
                               {420, 100}, kGreen);
  AddVideoMark(*video, {-170, 0});
  AddOfferButton(*panel, "Button_Close", "Offer_NoThanks", "No thanks", {0, -260}, {300, 86},
                 kGrey);
  auto* behaviour = popup->AddComponent<profile::rewards::LastChancePopup>();
  behaviour->IsPauseGame = true;
  return popup;
}

// --- the rewarded-video manager and the simulated video -------------------------------------

std::unique_ptr<Node> MakeAdsManager() {
  // The root carries the class name under which the template is registered below. The manager sits
  // on the root, which stays active, and the visible card is a child that can be switched on and
  // off.
  auto root = std::make_unique<Node>(services::AdsManager::kClassName);
  root->AddComponent<services::AdsManager>();
  Node* card = root->CreateChild("Canvas_Ad");
  card->AddComponent<engine::InputBlocker>();  // nothing below is pressed while it plays
  AddPanel(*card, "Image_Cover", {0, 0}, kScreenCover, Color{0.02f, 0.02f, 0.05f, 0.96f});
  AddTerm(*card, "Ad_Title", "Rewarded video", {0, 420}, 44, kPale);
  AddLabel(*card, "Text_Placement", "", {0, 360}, 30, Color{0.6f, 0.65f, 0.8f, 1});
  Node* screen = AddPanel(*card, "Image_Screen", {0, 80}, {640, 420}, Color{0.15f, 0.3f, 0.55f, 1},
                          engine::ImageShape::RoundedRect);
  screen->GetComponent<engine::Image>()->cornerRadius = 20;
  AddPanel(*screen, "Image_Play", {0, 0}, {150, 150}, Color{1, 1, 1, 0.25f},
           engine::ImageShape::Circle);
  AddLabel(*screen, "Text_Countdown", "", {0, 0}, 110);
  AddPanel(*card, "Image_ProgressBack", {0, -170}, {600, 18}, Color{1, 1, 1, 0.15f});
  // The bar lies exactly over its pale background and starts with a fill of 0. Raising fillAmount
  // towards 1 covers the background without any change of size or position.
  Node* bar = AddPanel(*card, "Image_Progress", {0, -170}, {600, 18}, Color{1, 0.85f, 0.25f, 1});
  bar->GetComponent<engine::Image>()->fillAmount = 0;
  AddTerm(*card, "Ad_Hint", "Watch to the end for your reward", {0, -230}, 28, kPale);
  Node* close = AddPanel(*card, "Button_CloseVideo", {290, 560}, {90, 90}, Color{1, 1, 1, 0.2f},
                         engine::ImageShape::Circle);
  AddLabel(*close, "Text", "X", {0, 0}, 44);
  close->AddComponent<engine::Button>();
  // The card starts hidden, so creating the manager neither covers the screen nor blocks input.
  card->SetActive(false);
  // The card's script is on the root and not on the card, so it does not sit on the node that is
  // switched off. It comes after the card's children, which it can then find by name.
  root->AddComponent<services::AdVideoCard>();
  return root;
}

}  // namespace

// May be called repeatedly and from several threads: the table is filled once, and later calls
// return without effect. Only the functions are stored, so a tree is built when a template is used
// and not at registration.
void RegisterOfferTemplates() {
  static std::once_flag once;
  std::call_once(once, [] {
    using app::TemplatePool;
    TemplatePool::Register(TemplatePool::POPUP_START_BONUS, MakeStartBonus);
    TemplatePool::Register(TemplatePool::POPUP_REVIVE, MakeRevive);
    TemplatePool::Register(TemplatePool::POPUP_LASTCHANCE_BUTTON, MakeLastChanceButton);
    TemplatePool::Register(TemplatePool::POPUP_LASTCHANCE, MakeLastChance);
    // The manager is no popup, so it goes into the singletons' table, keyed by its class name
    // instead of a TemplatePool name.
    app::SingletonTemplates::Register(services::AdsManager::kClassName, MakeAdsManager);
  });
}

}  // namespace content
