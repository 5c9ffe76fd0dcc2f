// Roots of the framework's exception tree.
#ifndef ZUVO_EXCEPTION_H
#define ZUVO_EXCEPTION_H

#include <exception>

#include "zuvo/core/String.h"

namespace zuvo {

// A standard exception that is also a framework object, with a type and a text.
class ZUVO_API CException : public std::exception, public CObject {
public:
    CException(String const& text, String const& type);
    CException(CException const& other);
    ~CException() override;

    // The text in the system code page; throws nothing.
    char const* what() const noexcept override;
    virtual String getType() const;
    virtual String getText() const;
    virtual PT<CException> cloneException() const;

protected:
    String m_type;
    String m_text;
};

// The generic error; fills in default texts for null ones.
class ZUVO_API CError : public CException {
public:
    CError(String const& text, String const& type);
    PT<CException> cloneException() const override;
};

// An error about an object; keeps the object and describes it in its text.
class ZUVO_API CObjectError : public CError {
public:
    CObjectError(IBase const* object, std::type_info const* type, String const& text);
    PT<CException> cloneException() const override;

    String getObjectDescription(String const& fallback) const;
    IBase const* getObject() const { return m_object.get(); }
    std::type_info const* getObjectType() const { return m_objectType; }

protected:
    PC<IBase> m_object;
    std::type_info const* m_objectType;
};

// Thrown by cast when an object lacks the requested interface.
class ZUVO_API CCastError : public CObjectError {
public:
    CCastError(IBase const* object, std::type_info const& type);
    PT<CException> cloneException() const override;
};

// An operation that an object cannot perform.
class ZUVO_API CMethodNotImplementedError : public CObjectError {
public:
    CMethodNotImplementedError(String const& method, IBase const* object, std::type_info const* type);
    PT<CException> cloneException() const override;

    String getMethod() const { return m_method; }

protected:
    String m_method;
};

} // namespace zuvo

#endif
