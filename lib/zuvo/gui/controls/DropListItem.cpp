#include "zuvo/gui/controls/DropListItem.h"

namespace zuvo {
namespace gui {

CDropListItem::CDropListItem(String const& text) : m_text(text), m_parentDropList(nullptr) {}

CDropListItem::~CDropListItem() {}

void CDropListItem::setText(String const& text) {
    m_text = text;
    if (m_parentDropList) m_parentDropList->onItemTextChanged(this);
}

String CDropListItem::getText() const {
    return m_text;
}

void CDropListItem::setDropListData(IBase* data) {
    // P takes the new reference before it lets go of the old one.
    m_dropListData = data;
}

PT<IBase> CDropListItem::getDropListData() const {
    return PT<IBase>(m_dropListData.get());
}

void CDropListItem::setUserData(IBase* data) {
    m_userData = data;
}

PT<IBase> CDropListItem::getUserData() const {
    return PT<IBase>(m_userData.get());
}

PT<IDropList> CDropListItem::getParentDropList() {
    return PT<IDropList>(m_parentDropList);
}

PCT<IDropList> CDropListItem::getParentDropList() const {
    return PCT<IDropList>(m_parentDropList);
}

void CDropListItem::onAddingToDropList(IDropList* dropList) {
    if (m_parentDropList) {
        // The old list lets go of its reference here.
        P<IDropListItem> self(this);
        m_parentDropList->removeItem(this);
    }
    m_parentDropList = dropList;
}

void CDropListItem::onRemovingFromDropList(IDropList* dropList) {
    if (m_parentDropList == dropList) m_parentDropList = nullptr;
}

} // namespace gui
} // namespace zuvo
