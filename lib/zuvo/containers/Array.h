// Buckets and arrays of object references.
#ifndef ZUVO_ARRAY_H
#define ZUVO_ARRAY_H

#include "zuvo/core/Enum.h"
#include "zuvo/core/SimpleArray.h"

namespace zuvo {

// An unordered collection of objects. Objects are compared by identity.
class ZUVO_API IBucket : public virtual IBase {
public:
    virtual void add(IBase* object) = 0;
    virtual void addAll(IEnum& elements) = 0;
    virtual bool remove(IBase const* object) = 0;
    virtual void removeAll() = 0;
    virtual void removeAll(IEnum& elements) = 0;
    virtual int getElementCount() const = 0;
    virtual bool contains(IBase const* object) const = 0;
    virtual PT<IEnum> getElementEnum() const = 0;
    virtual PT<IConstEnum> getConstElementEnum() const = 0;
    virtual bool isEmpty() const = 0;
    virtual void clear() = 0;
    // Gives back spare capacity.
    virtual void compact() = 0;
};

// An ordered, indexable bucket. Positions start at 0; -1 stands for the end in
// insertAt, insertAllAt and moveTo(int, IBase*). Positions are not checked.
class ZUVO_API IArray : public virtual IBucket {
public:
    using IBucket::addAll;
    using IBucket::removeAll;

    virtual void addAll(IArray const& other) = 0;
    virtual void insertAt(int index, IBase* object) = 0;
    virtual void insertAllAt(int index, IArray const& other) = 0;
    virtual void insertAllAt(int index, IEnum& elements) = 0;
    // In front of the first element that is before; appended when there is none.
    virtual void insertBefore(IBase const* before, IBase* object) = 0;
    virtual void insertAllBefore(IBase const* before, IArray const& other) = 0;
    virtual void insertAllBefore(IBase const* before, IEnum& elements) = 0;
    virtual void removeAt(int index) = 0;
    // One occurrence for each element of other.
    virtual void removeAll(IArray const& other) = 0;
    // Moves the element at from in front of the element that stood at to.
    virtual void moveTo(int to, int from) = 0;
    // Moves the first occurrence of object, or inserts it when it is absent.
    virtual void moveTo(int to, IBase* object) = 0;
    virtual int find(IBase const* object) const = 0;
    virtual int findFrom(int start, IBase const* object) const = 0;
    // New elements are null.
    virtual void setSize(int size) = 0;
    virtual int getSize() const = 0;
    // The element, without a new reference.
    virtual IBase* getAt(int index) const = 0;
    virtual void setAt(int index, IBase* object) = 0;
    virtual PT<IEnum> getReverseElementEnum() const = 0;
    virtual PT<IConstEnum> getReverseConstElementEnum() const = 0;
    virtual IBase* operator[](int index) const = 0;
    // By IComparable order; null elements first ascending, last descending.
    virtual void sort(bool ascending) = 0;
    // Ascending by the caller's comparison.
    virtual void sort(int (*compare)(P<IBase>&, P<IBase>&, void*), void* data) = 0;
};

// The array of strong references. Enumerations share its storage and see
// every later change; they keep the elements alive after the array is gone.
class ZUVO_API CArray : public CObject, public virtual IArray {
public:
    typedef TCleaningSimpleArray<P<IBase> > Storage;
    typedef int (*CompareFunc)(P<IBase>&, P<IBase>&, void*);

    struct CustomSortData {
        CompareFunc compare;
        void* data;
    };

    class ZUVO_API CEnum : public CObject, public virtual IEnum {
    public:
        CEnum(Storage const* storage, bool reverse);
        ~CEnum() override;

        bool hasMore() const override;
        int getElementCount() const override;
        PT<IBase> next() override;
        PCT<IBase> nextConst() override;
        void reset() override;

    private:
        PC<Storage> m_storage;
        int m_position;
        bool m_reverse;
    };

    class ZUVO_API CConstEnum : public CObject, public virtual IConstEnum {
    public:
        CConstEnum(Storage const* storage, bool reverse);
        ~CConstEnum() override;

        bool hasMore() const override;
        int getElementCount() const override;
        PCT<IBase> nextConst() override;
        void reset() override;

    private:
        PC<Storage> m_storage;
        int m_position;
        bool m_reverse;
    };

    CArray();
    CArray(CArray const& other);
    explicit CArray(IArray const& other);
    explicit CArray(IEnum& elements);
    ~CArray() override;

    void add(IBase* object) override;
    void addAll(IArray const& other) override;
    void addAll(IEnum& elements) override;
    void insertAt(int index, IBase* object) override;
    void insertAllAt(int index, IArray const& other) override;
    void insertAllAt(int index, IEnum& elements) override;
    void insertBefore(IBase const* before, IBase* object) override;
    void insertAllBefore(IBase const* before, IArray const& other) override;
    void insertAllBefore(IBase const* before, IEnum& elements) override;
    void removeAt(int index) override;
    bool remove(IBase const* object) override;
    void removeAll() override;
    void removeAll(IArray const& other) override;
    void removeAll(IEnum& elements) override;
    void moveTo(int to, int from) override;
    void moveTo(int to, IBase* object) override;
    int find(IBase const* object) const override;
    int findFrom(int start, IBase const* object) const override;
    bool contains(IBase const* object) const override;
    void setSize(int size) override;
    int getSize() const override;
    int getElementCount() const override;
    IBase* getAt(int index) const override;
    void setAt(int index, IBase* object) override;
    PT<IEnum> getElementEnum() const override;
    PT<IConstEnum> getConstElementEnum() const override;
    PT<IEnum> getReverseElementEnum() const override;
    PT<IConstEnum> getReverseConstElementEnum() const override;
    bool isEmpty() const override;
    void clear() override;
    void compact() override;
    IBase* operator[](int index) const override;
    void sort(bool ascending) override;
    void sort(CompareFunc compare, void* data) override;

    void sortDescending();
    void sortCustomFunc(CustomSortData* sortData);

    static int sortCompareFunc(P<IBase>& a, P<IBase>& b, void* data);
    static int descendingSortCompareFunc(P<IBase>& a, P<IBase>& b, void* data);
    static int customSortCompareFunc(P<IBase>& a, P<IBase>& b, void* data);

    // The storage's capacity (its number of slots).
    int getCapacity() const { return m_storage->getCapacity(); }

private:
    CArray& operator=(CArray const&) = delete;

    P<Storage> m_storage;
};

} // namespace zuvo

#endif
