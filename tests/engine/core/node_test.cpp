// Node lifecycle: deferred and immediate destruction, weak handles, instantiation, paths,
// activation hooks and their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectLayout.h"

namespace engine {
namespace {

// Records its hooks into a shared log.
class Probe : public Cloneable<Probe, Behaviour> {
 public:
  // Without a log the hooks record nothing, because Add checks the pointer first.
  explicit Probe(std::vector<std::string>* log = nullptr, std::string tag = "p")
      : log_(log), tag_(tag) {}
  void OnCreate() override { Add("create"); }
  void OnEnable() override { Add("enable"); }
  void Start() override { Add("start"); }
  void Update() override { Add("update"); }
  void OnDisable() override { Add("disable"); }
  void OnDestroy() override { Add("destroy"); }

 private:
  // Entries read as tag:hook, such as "a:create", so one log can hold several probes in the order
  // their hooks ran.
  void Add(const char* what) {
    if (log_) log_->push_back(tag_ + ":" + what);
  }
  // Not owned. A copy made by Instantiate keeps the same pointer and tag, so it writes to the log
  // of the probe it was copied from.
  std::vector<std::string>* log_;
  std::string tag_;
};

// Runs one whole frame without input, including the end of the frame, where destroyed nodes are
// removed and requested scenes are loaded.
void Frame(World& w) {
  w.RunFrame(1.0 / 60, InputFrame{});
}

TEST(NodeTest, HooksRunInDocumentedOrder) {
  std::vector<std::string> log;  // outlives the world, whose teardown still logs
  World w;
  Node* n = w.SceneRoot().CreateChild("A");
  n->AddComponent<Probe>(&log, "a");
  // Both hooks run inside AddComponent, before any frame; start waits for the first frame and
  // comes just ahead of the first update.
  EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable"}));
  Frame(w);
  Frame(w);
  n->SetActive(false);
  Frame(w);  // inactive: no update
  // The node is already inactive, so destroying it adds only a:destroy and no second a:disable.
  n->Destroy();
  Frame(w);
  EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update",
                                           "a:update", "a:disable", "a:destroy"}));
}

TEST(NodeTest, DeferredDestroyKeepsNodeUntilEndOfFrame) {
  World w;
  Node* parent = w.SceneRoot().CreateChild("Parent");
  Node* child = parent->CreateChild("Child");
  Handle<Node> h(child);
  // Destroy only marks the node. Its parent still holds it and the handle still finds it until the
  // frame ends.
  child->Destroy();
  EXPECT_TRUE(child->IsDestroyed());
  EXPECT_EQ(parent->ChildCount(), 1u);  // still visible to loops this frame
  EXPECT_TRUE(h);
  Frame(w);
  EXPECT_EQ(parent->ChildCount(), 0u);
  EXPECT_FALSE(h);
}

TEST(NodeTest, ImmediateDestroyEmptiesHandlesAtOnce) {
  std::vector<std::string> log;  // outlives the world, whose teardown still logs
  World w;
  Node* parent = w.SceneRoot().CreateChild("Parent");
  Node* child = parent->CreateChild("Child");
  Node* grandChild = child->CreateChild("GrandChild");
  grandChild->AddComponent<Probe>(&log, "g");
  // One handle for the node itself, one for a descendant and one for a behaviour: all three must
  // empty without a frame being run.
  Handle<Node> h(child), hg(grandChild);
  Handle<Probe> hp(grandChild->GetComponent<Probe>());
  child->DestroyImmediate();
  EXPECT_EQ(parent->ChildCount(), 0u);
  EXPECT_FALSE(h);
  EXPECT_FALSE(hg);
  EXPECT_FALSE(hp);
  EXPECT_EQ(log.back(), "g:destroy");
}

TEST(NodeTest, DestroyingParentDestroysDescendantsAndTheirBehaviours) {
  std::vector<std::string> log;  // outlives the world, whose teardown still logs
  World w;
  Node* a = w.SceneRoot().CreateChild("A");
  a->CreateChild("B")->AddComponent<Probe>(&log, "b");
  Handle<Probe> hb(a->Find("B")->GetComponent<Probe>());
  a->Destroy();
  // The mark reaches descendants at once, although B can still be found under A until the end of
  // the frame.
  EXPECT_TRUE(a->Find("B")->IsDestroyed());
  Frame(w);
  EXPECT_FALSE(hb);
  EXPECT_EQ(log.back(), "b:destroy");
  EXPECT_EQ(w.SceneRoot().ChildCount(), 0u);
}

TEST(NodeTest, InstantiateCopiesTreeAndBehavioursAsLastChild) {
  std::vector<std::string> log;  // outlives the world, whose teardown still logs
  World w;
  // The template stands outside any world, which is why adding a probe to it logs nothing.
  Node templ("Block");
  templ.AddComponent<Probe>(&log, "t");
  Node* text = templ.CreateChild("Text_Life");
  text->SetLocalPosition(3, 4);
  text->SetActive(false);
  EXPECT_TRUE(log.empty());  // templates receive no hooks

  Node* parent = w.SceneRoot().CreateChild("Blocks");
  parent->CreateChild("First");
  Node* copy = Instantiate(templ, parent);
  // "First" already has index 0, so the copy is appended at 1.
  EXPECT_EQ(copy->SiblingIndex(), 1);
  EXPECT_EQ(copy->Name(), "Block");
  ASSERT_NE(copy->Find("Text_Life"), nullptr);
  EXPECT_EQ(copy->Find("Text_Life")->LocalPosition(), (Vec3{3, 4, 0}));
  EXPECT_FALSE(copy->Find("Text_Life")->ActiveSelf());
  // The copy has a behaviour of its own, so changing one does not touch the template's.
  EXPECT_NE(copy->GetComponent<Probe>(), templ.GetComponent<Probe>());
  // The hooks run once, for the copy entering the world; the tag "t" came along with the cloned
  // probe.
  EXPECT_EQ(log, (std::vector<std::string>{"t:create", "t:enable"}));
}

TEST(NodeTest, FindDeepLooksAtTheChildrenFirstThenDepthFirst) {
  Node root("Root");
  Node* panel = root.CreateChild("Panel");
  Node* deep = panel->CreateChild("Row")->CreateChild("Text");
  Node* other = root.CreateChild("Other");
  Node* second = other->CreateChild("Text");
  EXPECT_EQ(FindDeep(root, "Text"), deep) << "the first child's subtree before the next child";
  // Added last, yet it wins over the deeper Text found before: all direct children are compared
  // before any subtree is searched.
  Node* direct = root.CreateChild("Text");
  EXPECT_EQ(FindDeep(root, "Text"), direct) << "a direct child before any deeper one";
  EXPECT_EQ(FindDeep(*other, "Text"), second);
  EXPECT_EQ(FindDeep(root, "Missing"), nullptr);
  EXPECT_EQ(FindDeep(root, "Root"), nullptr) << "only below the node";
}

TEST(NodeTest, FindByPath) {
  Node root("Root");
  // Each name in a path is looked up among the direct children of the node reached so far. An
  // empty part, as in a double slash, is skipped, and "Text_Stage" alone fails because it is not a
  // child of the root.
  root.CreateChild("Area_Pause")->CreateChild("Area_Stage")->CreateChild("Text_Stage");
  struct Case {
    const char* path;
    const char* expect;  // nullptr: not found
  } cases[] = {
      {"Area_Pause/Area_Stage/Text_Stage", "Text_Stage"},
      {"Area_Pause/Area_Stage", "Area_Stage"},
      {"Area_Pause/Missing/Text_Stage", nullptr},
      {"Area_Pause//Area_Stage", "Area_Stage"},
      {"Text_Stage", nullptr},
  };
  for (auto& c : cases) {
    Node* n = root.FindPath(c.path);
    if (!c.expect) {
      EXPECT_EQ(n, nullptr) << c.path;
    } else {
      // ASSERT rather than EXPECT, as the next line dereferences the node.
      ASSERT_NE(n, nullptr) << c.path;
      EXPECT_EQ(n->Name(), c.expect) << c.path;
    }
  }
}

TEST(NodeTest, ActivationFollowsAncestors) {
  std::vector<std::string> log;  // outlives the world, whose teardown still logs
  World w;
  Node* a = w.SceneRoot().CreateChild("A");
  Node* b = a->CreateChild("B");
  b->AddComponent<Probe>(&log, "b");
  // Only the parent's flag changes. B keeps its own flag but no longer counts as active, so its
  // probe gets a disable.
  a->SetActive(false);
  EXPECT_TRUE(b->ActiveSelf());
  EXPECT_FALSE(b->ActiveInHierarchy());
  a->SetActive(true);
  // Create runs once however often the node is switched; enable runs again each time. There is no
  // start, since no frame was run.
  EXPECT_EQ(log, (std::vector<std::string>{"b:create", "b:enable", "b:disable", "b:enable"}));
}

TEST(NodeTest, CreatedDuringFrameStartsNextFrame) {
  std::vector<std::string> log;  // outlives the world, whose teardown still logs
  World w;
  struct Spawner : Cloneable<Spawner, Behaviour> {
    std::vector<std::string>* log = nullptr;
    bool done = false;
    void Update() override {
      // Without this guard every later update would spawn another child and add to the log.
      if (done) return;
      done = true;
      GetNode()->CreateChild("New")->AddComponent<Probe>(log, "n");
    }
  };
  auto* s = w.SceneRoot().CreateChild("S")->AddComponent<Spawner>();
  // Set before the first frame, because Update hands this pointer to the new probe.
  s->log = &log;
  Frame(w);
  // The new probe is created and enabled in the middle of the frame, but its start and first
  // update wait for the next one, where they run together.
  EXPECT_EQ(log, (std::vector<std::string>{"n:create", "n:enable"}));
  Frame(w);
  EXPECT_EQ(log, (std::vector<std::string>{"n:create", "n:enable", "n:start", "n:update"}));
}

TEST(NodeTest, PersistentNodesSurviveSceneChange) {
  World w;
  w.Scenes().Register("Menu", [](World&, Node& root) { root.CreateChild("MenuThing"); });
  w.Scenes().Register("Game", [](World&, Node& root) { root.CreateChild("GameThing"); });
  w.Scenes().LoadNow("Menu");
  Node* keep = w.SceneRoot().CreateChild("GameData");
  // Takes the node out of what a scene change destroys; MenuThing, left unmarked beside it, goes
  // with its scene.
  keep->MarkPersistent();
  Handle<Node> hk(keep), hm(w.SceneRoot().Find("MenuThing"));
  // Load only accepts the request and tells whether the name is registered; LoadNow above switched
  // at once.
  EXPECT_TRUE(w.Scenes().Load("Game"));
  EXPECT_EQ(w.Scenes().ActiveName(), "Menu");  // loads at the end of the frame
  Frame(w);
  EXPECT_EQ(w.Scenes().ActiveName(), "Game");
  EXPECT_TRUE(hk);
  EXPECT_FALSE(hm);
  EXPECT_NE(w.SceneRoot().Find("GameThing"), nullptr);
  EXPECT_FALSE(w.Scenes().Load("Nowhere"));
}

TEST(NodeTest, ScenePositionThroughScaledParent) {
  Node root("Root");
  Node* field = root.CreateChild("Field");
  field->SetLocalPosition(10, 20);
  field->SetLocalScale({2, 2});
  Node* ball = field->CreateChild("Ball");
  ball->SetLocalPosition(5, -5);
  // The parent's scale applies before its offset: 10 + 2 * 5 = 20 and 20 + 2 * -5 = 10.
  EXPECT_EQ(ball->ScenePosition().xy(), (Vec2{20, 10}));
  EXPECT_EQ(field->SceneToLocal({20, 10}), (Vec2{5, -5}));
  ball->SetScenePosition(Vec3{30, 40, 0});
  // The way back undoes the offset and then the scale: (30 - 10) / 2 = 10 and (40 - 20) / 2 = 10.
  EXPECT_EQ(ball->LocalPosition().xy(), (Vec2{10, 10}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(LayoutTest, RectLayoutPlacesNodesInTheirParentsRectangle) {
  World w;
  Node* panel = w.SceneRoot().CreateChild("Panel");
  auto* pr = panel->AddComponent<RectLayout>();
  pr->anchor = {0.5f, 1.0f};  // top of the screen
  pr->anchoredPosition = {0, -100};
  pr->size = {600, 200};
  Node* button = panel->CreateChild("Button");
  auto* br = button->AddComponent<RectLayout>();
  br->anchor = {1.0f, 0.0f};  // bottom right of the panel
  br->anchoredPosition = {-50, 40};
  Node* plain = panel->CreateChild("Plain");
  plain->SetLocalPosition(7, 8);
  // The positions are worked out during the frame, not when the fields are set.
  w.RunFrame(1.0 / 60, InputFrame{});
  // Positions are measured from the centre of the parent's rectangle. The top edge of the screen
  // is at 640, and 100 below it is 540.
  EXPECT_EQ(panel->LocalPosition().xy(), (Vec2{0, 540}));
  // The panel's bottom right corner is (300, -100) from its centre; adding (-50, 40) gives (250,
  // -60).
  EXPECT_EQ(button->LocalPosition().xy(), (Vec2{250, -60}));
  // A node without a RectLayout keeps the position it was given, even under a parent that has one.
  EXPECT_EQ(plain->LocalPosition().xy(), (Vec2{7, 8}));
}

}  // namespace
}  // namespace engine
