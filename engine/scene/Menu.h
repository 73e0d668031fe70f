// Menus of tappable items. A menu claims a touch that starts on one of its enabled items, shows that
// item selected while the finger is on it, and calls the item's callback when the finger lifts on it.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Events.h"
#include "engine/scene/Sprite.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;
    MenuItem() {
        setAnchorPoint({0.5f, 0.5f});
        setCascadeOpacityEnabled(true);
        setCascadeColorEnabled(true);
    }
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Rect rect() const { return getBoundingBox(); }

protected:
    Callback callback_;
    bool selected_ = false, enabled_ = true;
};

// An item drawn by sprites: the normal one, the selected one while pressed, the disabled one.
class MenuItemSprite : public MenuItem {
public:
    static RefPtr<MenuItemSprite> create(const RefPtr<Node>& normal, const RefPtr<Node>& selected,
                                         const RefPtr<Node>& disabled, Callback cb);
    static RefPtr<MenuItemSprite> create(const RefPtr<Node>& normal, const RefPtr<Node>& selected, Callback cb) {
        return create(normal, selected, nullptr, std::move(cb));
    }
    void setNormalImage(const RefPtr<Node>& n);
    void setSelectedImage(const RefPtr<Node>& n);
    void setDisabledImage(const RefPtr<Node>& n);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_img_; }
    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;

private:
    void refresh();
    Node *normal_ = nullptr, *selected_img_ = nullptr, *disabled_ = nullptr;
};

// Sheet-frame form: names of frames for the normal and the selected look.
struct MenuItemImage {
    static RefPtr<MenuItemSprite> create(const std::string& normalFrame, const std::string& selectedFrame,
                                         MenuItem::Callback cb);
};

class MenuItemLabel : public MenuItem {
public:
    static RefPtr<MenuItemLabel> create(const RefPtr<Node>& label, Callback cb);
    Node* getLabel() const { return label_; }

private:
    Node* label_ = nullptr;
};

class Menu : public Node {
public:
    template <typename... Items>
    static RefPtr<Menu> create(Items... items) {
        return createWithArray({RefPtr<MenuItem>(items)...});
    }
    static RefPtr<Menu> createWithArray(const std::vector<RefPtr<MenuItem>>& items);
    bool init() override;
    void addItem(const RefPtr<MenuItem>& item, int z = 0, int tag = -1) { addChild(item, z, tag); }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    void onExit() override;

private:
    MenuItem* itemAt(Vec2 world) const;
    bool touchBegan(Touch* t);
    void touchMoved(Touch* t);
    void touchEnded(Touch* t);
    void touchCancelled();
    bool enabled_ = true;
    RefPtr<MenuItem> tracked_;
    int trackedTouch_ = -1;
};

}  // namespace engine
