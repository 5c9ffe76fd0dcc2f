// The string localizer: texts looked up by localisation key, with a default.
#ifndef ZUVO_STRINGLOCALIZER_H
#define ZUVO_STRINGLOCALIZER_H

#include "zuvo/core/Global.h"
#include "zuvo/core/String.h"
#include "zuvo/containers/ValueList.h"

namespace zuvo {

// Any thread may ask. The three operations that change a localizer have
// defaults that throw CMethodNotImplementedError, so a localizer that only
// answers need only implement getLocalString.
class ZUVO_API IStringLocalizer : public virtual IBase {
public:
    // Removes every text held by this localizer (not by the next one).
    virtual void clear();
    // The localizer asked when this one has no text for a key; null unlinks.
    // Chains must not lead back to a localizer already on them.
    virtual void setNextStringLocalizer(IStringLocalizer* next);
    // Sets the text of a key, replacing an earlier one.
    virtual void setLocalString(String const& key, String const& text);
    // The text of the key: this localizer's own text (the empty text counts),
    // else the next localizer's answer, else the default itself (null stays null).
    virtual String getLocalString(String const& key, String const& defaultText) const = 0;

    ZUVO_DECLARE_GLOBAL_INSTANCE(IStringLocalizer)
};

// The standard localizer: a table from key to text (keys compared exactly) and
// a link to the next localizer, guarded by its own mutex. A subclass that
// overrides getLocalString reaches the base lookup by calling
// CStringLocalizer::getLocalString.
class ZUVO_API CStringLocalizer : public CObject, public virtual IStringLocalizer {
public:
    CStringLocalizer();
    ~CStringLocalizer() override;
    CStringLocalizer(CStringLocalizer const&) = delete;
    CStringLocalizer& operator=(CStringLocalizer const&) = delete;

    void clear() override;
    // Throws CInvalidArgError for a link that closes a loop of standard
    // localizers (a localizer linked to itself included).
    void setNextStringLocalizer(IStringLocalizer* next) override;
    void setLocalString(String const& key, String const& text) override;
    // Asks the next localizer with the same key and default while this one's
    // mutex is held. A lookup that comes back to this localizer on the same
    // thread (through a localizer of another kind) is answered with the default.
    String getLocalString(String const& key, String const& defaultText) const override;

private:
    CValueList m_texts;
    P<IStringLocalizer> m_next;
    P<IMutex> m_mutex;
    // Set while a lookup of this localizer asks its next one; read and written
    // only with the mutex held.
    mutable bool m_asking;
};

ZUVO_API PT<IStringLocalizer> createGlobalStringLocalizer();

} // namespace zuvo

#endif
