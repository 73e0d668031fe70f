#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class NodeTest : public testing_support::EngineTest {};

void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}

TEST_F(NodeTest, TransformsMapThroughAnchorScaleAndRotation) {
    auto parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(5, 5);
    parent->addChild(child);

    // The child's centre lands on its position in the parent, then the parent's transform applies.
    expectNear(child->convertToWorldSpace({5, 10}), {110, 210});
    expectNear(child->convertToNodeSpace({110, 210}), {5, 10});
    Rect box = child->getBoundingBox();
    EXPECT_FLOAT_EQ(box.minX(), 0);
    EXPECT_FLOAT_EQ(box.minY(), -5);
    EXPECT_FLOAT_EQ(box.size.width, 10);
    EXPECT_FLOAT_EQ(box.size.height, 20);

    // 90° clockwise: the box turns on its side about the anchor.
    child->setRotation(90);
    box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 10, 1e-3);
    expectNear(child->nodeToParentTransform().apply({10, 10}), {5, 0});  // right of the anchor goes down

    // A node that ignores its anchor for position has its bottom-left corner at the position.
    auto layer = Layer::create();
    layer->setPosition(30, 40);
    expectNear(layer->convertToWorldSpace({0, 0}), {30, 40});
}

TEST_F(NodeTest, ChildrenDrawByZThenInsertion) {
    auto root = Node::create();
    auto a = root->addChild(Node::create(), 1, 1);
    auto b = root->addChild(Node::create(), -1, 2);
    auto c = root->addChild(Node::create(), 1, 3);
    auto d = root->addChild(Node::create(), 0, 4);
    std::vector<int> tags;
    for (Node* n : root->childrenInDrawOrder()) tags.push_back(n->getTag());
    EXPECT_EQ(tags, (std::vector<int>{2, 4, 1, 3}));
    (void)a, (void)b, (void)c, (void)d;

    // Changing z moves a node behind the others of its new z.
    root->reorderChild(root->getChildByTag(1), 0);
    tags.clear();
    for (Node* n : root->childrenInDrawOrder()) tags.push_back(n->getTag());
    EXPECT_EQ(tags, (std::vector<int>{2, 4, 1, 3}));
    root->getChildByTag(2)->setLocalZOrder(5);
    tags.clear();
    for (Node* n : root->childrenInDrawOrder()) tags.push_back(n->getTag());
    EXPECT_EQ(tags, (std::vector<int>{4, 1, 3, 2}));
}

TEST_F(NodeTest, RemovingAChildWhileRunningCallsExitAndCleansUp) {
    auto scene = Scene::create();
    show(scene);
    auto child = Node::create();
    Node* raw = scene->addChild(child);
    EXPECT_TRUE(raw->isRunning());
    raw->scheduleOnce([](float) {}, 1, "t");
    scene->removeChild(raw);
    EXPECT_FALSE(child->isRunning());
    EXPECT_FALSE(child->isScheduled("t"));
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->referenceCount(), 1);  // only the test's handle is left
}

TEST_F(NodeTest, OpacityCascadesOnlyWhenTheParentAsksForIt) {
    auto parent = Node::create();
    parent->setOpacity(128);
    auto child = parent->addChild(Node::create());
    child->setOpacity(200);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
}

}  // namespace
