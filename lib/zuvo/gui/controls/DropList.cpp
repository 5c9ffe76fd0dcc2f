#include "zuvo/gui/controls/DropList.h"

#include <typeinfo>
#include <vector>

#include "zuvo/containers/Array.h"
#include "zuvo/gui/window/ControlCore.h"
#include "zuvo/gui/controls/DropListItem.h"

namespace zuvo {
namespace gui {

String const ICoreDropListFactory::SysType(L"zuvo.gui.CoreDropListFactory");

CDropList::CDropList(TOptArg<IWindow> parent, TOptArg<ILayoutGroup> layoutGroup,
                     TOptArg<ILayoutParams> layoutParams, TConstOptArg<IValueList> options,
                     TOptArg<IWindowSystem> windowSystem)
    : CTextDisplay(options, windowSystem), m_items(newObj<CArray>()), m_selectedIndex(-1), m_coreLookup(false) {
    init(String(), parent.get(), layoutGroup.get(), layoutParams.get(), options.get());
}

CDropList::CDropList(TConstOptArg<IValueList> options, TOptArg<IWindowSystem> windowSystem)
    : CTextDisplay(options, windowSystem), m_items(newObj<CArray>()), m_selectedIndex(-1), m_coreLookup(false) {}

CDropList::~CDropList() {
    try {
        destruct();
    } catch (...) {
    }
    // Items that outlive the list must not point to it; nobody else is told.
    IDropList* self = this;
    for (int i = 0; i < m_items->getSize(); ++i) {
        try {
            cast<IDropListItem>(m_items->getAt(i))->onRemovingFromDropList(self);
        } catch (...) {
        }
    }
}

PT<IDropListItem> CDropList::newItem(String const& text) {
    return newItemImpl(text);
}

PT<IDropListItem> CDropList::newItemImpl(String const& text) {
    return newObj<CDropListItem>(text);
}

void CDropList::addItem(IDropListItem* item) {
    insertItemAt(getItemCount(), item);
}

void CDropList::insertItemAt(int index, IDropListItem* item) {
    if (!item) throw CInvalidArgError(String("item"), String("insertItemAt"), this, &typeid(*this));
    checkIndex(index, 0, m_items->getSize(), "insertItemAt");
    P<IDropListItem> hold(item);
    if (m_coreDropList) m_coreDropList->insertingItemAt(index, item);
    // May take the item out of this list or another one.
    item->onAddingToDropList(this);
    int count = m_items->getSize();
    if (index > count) index = count;
    m_items->insertAt(index, item);
    if (m_selectedIndex != -1 && index <= m_selectedIndex) ++m_selectedIndex;
    if (m_coreDropList) m_coreDropList->insertedItemAt(index, item);
}

void CDropList::removeItemAt(int index) {
    checkIndex(index, 0, m_items->getSize() - 1, "removeItemAt");
    P<IDropListItem> item = cast<IDropListItem>(m_items->getAt(index));
    removeListedItem(index, item.get());
}

void CDropList::removeItem(IDropListItem* item) {
    int index = findItem(item);
    if (index == -1) return;
    P<IDropListItem> hold(item);
    // A core's answer must name where the item stands; otherwise the items
    // themselves tell.
    if (index < 0 || index >= m_items->getSize() || m_items->getAt(index) != static_cast<IBase*>(item)) {
        index = m_items->find(item);
        if (index == -1) return;
    }
    removeListedItem(index, item);
}

void CDropList::removeListedItem(int index, IDropListItem* item) {
    if (m_coreDropList) m_coreDropList->removingItem(item, index);
    item->onRemovingFromDropList(this);
    // The calls above may have moved the item, or taken it out already.
    if (index >= m_items->getSize() || m_items->getAt(index) != static_cast<IBase*>(item)) {
        index = m_items->find(item);
        if (index == -1) return;
    }
    m_items->removeAt(index);
    if (m_coreDropList) m_coreDropList->removedItem(item, index);
    if (index == m_selectedIndex) {
        m_selectedIndex = -1;
        notifySelectionListeners();
    } else if (index < m_selectedIndex) {
        --m_selectedIndex;
    }
}

void CDropList::removeAllItems() {
    if (m_coreDropList) m_coreDropList->removingAllItems();
    // Every item is told while all of them are still listed.
    std::vector<P<IDropListItem> > items;
    for (int i = 0; i < m_items->getSize(); ++i) items.push_back(cast<IDropListItem>(m_items->getAt(i)));
    for (P<IDropListItem> const& item : items) item->onRemovingFromDropList(this);
    m_items->removeAll();
    if (m_coreDropList) m_coreDropList->removedAllItems();
    if (m_selectedIndex != -1) {
        m_selectedIndex = -1;
        notifySelectionListeners();
    }
}

int CDropList::getItemCount() const {
    return m_items->getSize();
}

PT<IDropListItem> CDropList::getItemAt(int index) const {
    checkIndex(index, 0, m_items->getSize() - 1, "getItemAt");
    return PT<IDropListItem>(cast<IDropListItem>(m_items->getAt(index)));
}

PT<IEnum> CDropList::getItemEnum() const {
    return m_items->getElementEnum();
}

int CDropList::findItem(IDropListItem const* item) const {
    if (m_coreDropList && !m_coreLookup) {
        m_coreLookup = true;
        int index;
        try {
            index = m_coreDropList->findItem(item);
        } catch (...) {
            m_coreLookup = false;
            throw;
        }
        m_coreLookup = false;
        return index;
    }
    if (!item) return -1;
    return m_items->find(item);
}

void CDropList::selectItem(IDropListItem* item) {
    selectItemAt(findItem(item));
}

void CDropList::selectItemAt(int index) {
    checkIndex(index, -1, m_items->getSize() - 1, "selectItemAt");
    if (index == m_selectedIndex) return;
    m_selectedIndex = index;
    if (m_coreDropList) m_coreDropList->selectItemAt(index);
    notifySelectionListeners();
}

PT<IDropListItem> CDropList::getSelectedItem() const {
    if (m_selectedIndex == -1) return nullptr;
    return PT<IDropListItem>(cast<IDropListItem>(m_items->getAt(m_selectedIndex)));
}

int CDropList::getSelectedItemIndex() const {
    return m_selectedIndex;
}

void CDropList::onItemTextChanged(IDropListItem* item) {
    if (m_coreDropList) m_coreDropList->onItemTextChanged(item);
}

void CDropList::addSelectionListenerStrong(IDropListSelectionListener* listener) {
    checkControlListener(listener, "addSelectionListenerStrong", this);
    m_selectionListeners.addStrong(listener);
}

void CDropList::addSelectionListenerWeak(IDropListSelectionListener* listener) {
    checkControlListener(listener, "addSelectionListenerWeak", this);
    m_selectionListeners.addWeak(listener);
}

void CDropList::removeSelectionListener(IDropListSelectionListener* listener) {
    m_selectionListeners.remove(listener);
}

PT<IFrailEnum> CDropList::getSelectionListenerEnum() const {
    return m_selectionListeners.getFrailEnum();
}

void CDropList::notifySelectionListeners() {
    // Held for the walk: a listener may let go of the list.
    P<IDropList> self = cast<IDropList>(static_cast<IBase*>(this));
    IDropList* list = self.get();
    m_selectionListeners.notify([list](IDropListSelectionListener* listener) {
        listener->onDropListSelectionChanged(list);
    });
}

void CDropList::checkIndex(int index, int low, int high, char const* method) const {
    if (index < low || index > high) throw CInvalidArgError(String("index"), String(method), this, &typeid(*this));
}

void CDropList::createCoreWindow() {
    P<ICoreDropListFactory> factory = getCoreFactory<ICoreDropListFactory>(*getCurrentWindowSystem());
    m_coreDropList = factory->createCoreDropList(this, getCreationOptions());
    setCoreWindow(m_coreDropList.get());
}

void CDropList::destroyCoreWindow() {
    CTextDisplay::destroyCoreWindow();
    m_coreDropList = nullptr;
}

} // namespace gui
} // namespace zuvo
