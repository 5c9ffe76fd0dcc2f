// The drop list: a drop-down list of items with at most one selected. Items,
// selection and selection listeners live in the facade; a linked core is told
// of every change and may answer where an item stands.
#ifndef ZUVO_GUI_DROPLIST_H
#define ZUVO_GUI_DROPLIST_H

#include "zuvo/gui/controls/TextDisplay.h"

namespace zuvo {

class IArray;

namespace gui {

class IDropList;

// An entry of a drop list. It belongs to at most one list at a time and knows
// which; the lists call the last two operations on every item they take in or
// let go.
class ZUVO_API IDropListItem : public virtual IBase {
public:
    // Tells the item's list, also when the text is the same.
    virtual void setText(String const& text) = 0;
    virtual String getText() const = 0;
    // A slot for the list's core; the facade never touches it.
    virtual void setDropListData(IBase* data) = 0;
    virtual PT<IBase> getDropListData() const = 0;
    virtual void setUserData(IBase* data) = 0;
    virtual PT<IBase> getUserData() const = 0;
    // The list that holds the item, or null.
    virtual PT<IDropList> getParentDropList() = 0;
    virtual PCT<IDropList> getParentDropList() const = 0;
    // Leaves the list that holds it first, even when that is the same list.
    virtual void onAddingToDropList(IDropList* dropList) = 0;
    virtual void onRemovingFromDropList(IDropList* dropList) = 0;
};

class ZUVO_API IDropListSelectionListener : public virtual IBase {
public:
    // The list reports the new selection through getSelectedItemIndex.
    virtual void onDropListSelectionChanged(IDropList* dropList) = 0;
};

// Indices start at 0; -1 stands for no selection and for an item not found.
// An index out of range throws CInvalidArgError before anything changes.
class ZUVO_API IDropList : public virtual ITextDisplay {
public:
    // A new item that belongs to no list yet.
    virtual PT<IDropListItem> newItem(String const& text) = 0;
    // Appends the item; one already in the list moves to the end.
    virtual void addItem(IDropListItem* item) = 0;
    // Index 0 to the count. The item first leaves the list that holds it; an
    // index beyond the count that leaves is taken as the count. The selection
    // follows its item, without a notification.
    virtual void insertItemAt(int index, IDropListItem* item) = 0;
    // Index 0 to the count - 1. Removing the selected item clears the
    // selection and notifies.
    virtual void removeItemAt(int index) = 0;
    // An item that is not in the list changes nothing.
    virtual void removeItem(IDropListItem* item) = 0;
    // Tells the items in index order; notifies once when there was a selection.
    virtual void removeAllItems() = 0;
    virtual int getItemCount() const = 0;
    // Index 0 to the count - 1.
    virtual PT<IDropListItem> getItemAt(int index) const = 0;
    // The items in list order.
    virtual PT<IEnum> getItemEnum() const = 0;
    // A linked core's answer, else the first index holding the item.
    virtual int findItem(IDropListItem const* item) const = 0;
    // Selects where findItem finds the item: an item not in the list, or
    // null, clears the selection.
    virtual void selectItem(IDropListItem* item) = 0;
    // Index -1 to the count - 1. A change reaches a linked core and then the
    // listeners; the current index does nothing.
    virtual void selectItemAt(int index) = 0;
    virtual PT<IDropListItem> getSelectedItem() const = 0;
    virtual int getSelectedItemIndex() const = 0;
    // Called by an item of the list when its text is set; passed to a linked core.
    virtual void onItemTextChanged(IDropListItem* item) = 0;
    // The facade's list only; the listeners hear of a change newest first. A
    // weak listener is removed before it goes; remove takes the oldest entry.
    virtual void addSelectionListenerStrong(IDropListSelectionListener* listener) = 0;
    virtual void addSelectionListenerWeak(IDropListSelectionListener* listener) = 0;
    virtual void removeSelectionListener(IDropListSelectionListener* listener) = 0;
    // Oldest first, each with its hold.
    virtual PT<IFrailEnum> getSelectionListenerEnum() const = 0;
};

// A drop-list core is told of each change; it reads the items and the
// selection from its facade when it is made. Its findItem may hand the
// question back to the facade's findItem, which then searches the items.
class ZUVO_API ICoreDropList : public virtual ICoreTextDisplay {
public:
    virtual void insertingItemAt(int index, IDropListItem* item) = 0;
    // The index where the item went in.
    virtual void insertedItemAt(int index, IDropListItem* item) = 0;
    virtual void removingItem(IDropListItem* item, int index) = 0;
    virtual void removedItem(IDropListItem* item, int index) = 0;
    virtual void removingAllItems() = 0;
    virtual void removedAllItems() = 0;
    virtual int findItem(IDropListItem const* item) = 0;
    virtual void selectItemAt(int index) = 0;
    virtual void onItemTextChanged(IDropListItem* item) = 0;
};

class ZUVO_API ICoreDropListFactory : public virtual IBase {
public:
    // "zuvo.gui.CoreDropListFactory"
    static String const SysType;

    virtual PT<ICoreDropList> createCoreDropList(IDropList* facade, TConstOptArg<IValueList> options) = 0;
};

// Empty and without selection when made. No back-end of this system makes
// drop-list cores: linking fails with CNoSuchObjectError unless a window
// system offers the factory. When the list goes, its items are told that they
// left it, so none keeps pointing to it.
class ZUVO_API CDropList : public CTextDisplay, public virtual IDropList {
public:
    // Ends by adding the list to the parent, which makes its core when the
    // parent is linked.
    CDropList(TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup = nil,
              TOptArg<ILayoutParams> layoutParams = nil, TConstOptArg<IValueList> options = nil,
              TOptArg<IWindowSystem> windowSystem = nil);
    // Without parent; the caller adds the list later.
    explicit CDropList(TConstOptArg<IValueList> options = nil, TOptArg<IWindowSystem> windowSystem = nil);
    ~CDropList() override;
    CDropList(CDropList const&) = delete;
    CDropList& operator=(CDropList const&) = delete;

    PT<IDropListItem> newItem(String const& text) override;
    // A null item throws CInvalidArgError.
    void addItem(IDropListItem* item) override;
    void insertItemAt(int index, IDropListItem* item) override;
    void removeItemAt(int index) override;
    void removeItem(IDropListItem* item) override;
    void removeAllItems() override;
    int getItemCount() const override;
    PT<IDropListItem> getItemAt(int index) const override;
    PT<IEnum> getItemEnum() const override;
    int findItem(IDropListItem const* item) const override;
    void selectItem(IDropListItem* item) override;
    void selectItemAt(int index) override;
    PT<IDropListItem> getSelectedItem() const override;
    int getSelectedItemIndex() const override;
    void onItemTextChanged(IDropListItem* item) override;
    // A null listener throws CInvalidArgError.
    void addSelectionListenerStrong(IDropListSelectionListener* listener) override;
    void addSelectionListenerWeak(IDropListSelectionListener* listener) override;
    void removeSelectionListener(IDropListSelectionListener* listener) override;
    PT<IFrailEnum> getSelectionListenerEnum() const override;

protected:
    // Makes the item that newItem returns: a CDropListItem.
    virtual PT<IDropListItem> newItemImpl(String const& text);

    void createCoreWindow() override;
    void destroyCoreWindow() override;

    // Newest first, with the count taken before the first call: a listener
    // added meanwhile is not told, one removed before its turn is skipped.
    void notifySelectionListeners();

private:
    // Takes the listed item out that stood at the index when the removal began.
    void removeListedItem(int index, IDropListItem* item);
    void checkIndex(int index, int low, int high, char const* method) const;

    P<ICoreDropList> m_coreDropList;
    P<IArray> m_items;
    int m_selectedIndex;
    TFrailArray<IDropListSelectionListener> m_selectionListeners;
    // Set while the core answers findItem, so that a core asking back gets the
    // facade's own search.
    mutable bool m_coreLookup;
};

} // namespace gui
} // namespace zuvo

#endif
