// The standard drop-list item: a text, two data slots and the list that holds
// it, which it does not keep alive.
#ifndef ZUVO_GUI_DROPLISTITEM_H
#define ZUVO_GUI_DROPLISTITEM_H

#include "zuvo/gui/controls/DropList.h"

namespace zuvo {
namespace gui {

class ZUVO_API CDropListItem : public CObject, public virtual IDropListItem {
public:
    explicit CDropListItem(String const& text);
    ~CDropListItem() override;
    CDropListItem(CDropListItem const&) = delete;
    CDropListItem& operator=(CDropListItem const&) = delete;

    void setText(String const& text) override;
    String getText() const override;
    void setDropListData(IBase* data) override;
    PT<IBase> getDropListData() const override;
    void setUserData(IBase* data) override;
    PT<IBase> getUserData() const override;
    PT<IDropList> getParentDropList() override;
    PCT<IDropList> getParentDropList() const override;
    // The list that holds the item so far removes it first (its core, its
    // selection and its listeners hear of it); then the item belongs to dropList.
    void onAddingToDropList(IDropList* dropList) override;
    // Forgets the list only when it is dropList.
    void onRemovingFromDropList(IDropList* dropList) override;

private:
    String m_text;
    P<IBase> m_dropListData;
    P<IBase> m_userData;
    IDropList* m_parentDropList;
};

} // namespace gui
} // namespace zuvo

#endif
