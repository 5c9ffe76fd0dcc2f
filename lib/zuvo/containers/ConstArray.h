// Buckets and arrays of const object references.
#ifndef ZUVO_CONSTARRAY_H
#define ZUVO_CONSTARRAY_H

#include "zuvo/containers/Array.h"

namespace zuvo {

// An unordered collection of const objects. Objects are compared by identity.
class ZUVO_API IConstBucket : public virtual IBase {
public:
    virtual void add(IBase const* object) = 0;
    virtual void addAll(IConstEnum& elements) = 0;
    virtual bool remove(IBase const* object) = 0;
    virtual void removeAll() = 0;
    virtual void removeAll(IConstEnum& elements) = 0;
    virtual int getElementCount() const = 0;
    virtual bool contains(IBase const* object) const = 0;
    virtual PT<IConstEnum> getConstElementEnum() const = 0;
    virtual bool isEmpty() const = 0;
    virtual void clear() = 0;
    virtual void compact() = 0;
};

// An ordered, indexable bucket of const objects; the conventions of IArray.
class ZUVO_API IConstArray : public virtual IConstBucket {
public:
    virtual void insertAt(int index, IBase const* object) = 0;
    virtual void insertAllAt(int index, IArray const& other) = 0;
    virtual void insertAllAt(int index, IConstArray const& other) = 0;
    virtual void insertAllAt(int index, IConstEnum& elements) = 0;
    virtual void insertBefore(IBase const* before, IBase const* object) = 0;
    virtual void insertAllBefore(IBase const* before, IArray const& other) = 0;
    virtual void insertAllBefore(IBase const* before, IConstArray const& other) = 0;
    virtual void insertAllBefore(IBase const* before, IConstEnum& elements) = 0;
    virtual void removeAt(int index) = 0;
    virtual void moveTo(int to, int from) = 0;
    virtual void moveTo(int to, IBase const* object) = 0;
    virtual int find(IBase const* object) const = 0;
    virtual int findFrom(int start, IBase const* object) const = 0;
    virtual void setSize(int size) = 0;
    virtual int getSize() const = 0;
    virtual IBase const* getAt(int index) const = 0;
    virtual void setAt(int index, IBase const* object) = 0;
    virtual IBase const* operator[](int index) const = 0;
    virtual void sort(bool ascending) = 0;
    virtual void sort(int (*compare)(PC<IBase>&, PC<IBase>&, void*), void* data) = 0;
};

// The array of const references; the twin of CArray, with a forward
// enumeration only.
class ZUVO_API CConstArray : public CObject, public virtual IConstArray {
public:
    typedef TCleaningSimpleArray<PC<IBase> > Storage;
    typedef int (*CompareFunc)(PC<IBase>&, PC<IBase>&, void*);

    struct CustomSortData {
        CompareFunc compare;
        void* data;
    };

    class ZUVO_API CConstEnum : public CObject, public virtual IConstEnum {
    public:
        explicit CConstEnum(Storage const* storage);
        ~CConstEnum() override;

        bool hasMore() const override;
        int getElementCount() const override;
        PCT<IBase> nextConst() override;
        void reset() override;

    private:
        PC<Storage> m_storage;
        int m_position;
    };

    CConstArray();
    CConstArray(CConstArray const& other);
    explicit CConstArray(IConstArray const& other);
    explicit CConstArray(IArray const& other);
    explicit CConstArray(IConstEnum& elements);
    ~CConstArray() override;

    void add(IBase const* object) override;
    void addAll(IConstEnum& elements) override;
    void insertAt(int index, IBase const* object) override;
    void insertAllAt(int index, IConstArray const& other) override;
    void insertAllAt(int index, IArray const& other) override;
    void insertAllAt(int index, IConstEnum& elements) override;
    void insertBefore(IBase const* before, IBase const* object) override;
    void insertAllBefore(IBase const* before, IConstArray const& other) override;
    void insertAllBefore(IBase const* before, IArray const& other) override;
    void insertAllBefore(IBase const* before, IConstEnum& elements) override;
    void removeAt(int index) override;
    bool remove(IBase const* object) override;
    void removeAll() override;
    void removeAll(IConstEnum& elements) override;
    void moveTo(int to, int from) override;
    void moveTo(int to, IBase const* object) override;
    int find(IBase const* object) const override;
    int findFrom(int start, IBase const* object) const override;
    bool contains(IBase const* object) const override;
    void setSize(int size) override;
    int getSize() const override;
    int getElementCount() const override;
    IBase const* getAt(int index) const override;
    void setAt(int index, IBase const* object) override;
    PT<IConstEnum> getConstElementEnum() const override;
    bool isEmpty() const override;
    void clear() override;
    void compact() override;
    IBase const* operator[](int index) const override;
    void sort(bool ascending) override;
    void sort(CompareFunc compare, void* data) override;

    void addAll(IConstArray const& other);
    void addAll(IArray const& other);
    void removeAll(IArray const& other);
    void removeAll(IConstArray const& other);
    void sortDescending();
    void sortCustomFunc(CustomSortData* sortData);

    static int sortCompareFunc(PC<IBase>& a, PC<IBase>& b, void* data);
    static int descendingSortCompareFunc(PC<IBase>& a, PC<IBase>& b, void* data);
    static int customSortCompareFunc(PC<IBase>& a, PC<IBase>& b, void* data);

    // The storage's capacity (its number of slots).
    int getCapacity() const { return m_storage->getCapacity(); }

private:
    CConstArray& operator=(CConstArray const&) = delete;

    P<Storage> m_storage;
};

} // namespace zuvo

#endif
