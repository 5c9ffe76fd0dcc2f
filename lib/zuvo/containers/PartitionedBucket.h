// A collection of object references divided into named partitions.
#ifndef ZUVO_PARTITIONEDBUCKET_H
#define ZUVO_PARTITIONEDBUCKET_H

#include "zuvo/containers/Array.h"
#include "zuvo/containers/ValueList.h"

namespace zuvo {

// Every operation takes the partition name first; the null string stands for
// all partitions at once. Names ignore letter case. A partition exists from the
// first add under its name until removeAll or clear of it. Enumerations of one
// partition share its storage; those of all partitions hold the partitions as
// they were when made.
class ZUVO_API IPartitionedBucket : public virtual IBase {
public:
    // add and addAll refuse the null name (CInvalidArgError).
    virtual void add(String const& name, IBase* object) = 0;
    virtual void addAll(String const& name, IEnum& elements) = 0;
    // Removes the first occurrence of the object in the partition, or in every partition.
    virtual bool remove(String const& name, IBase const* object) = 0;
    // Removes the partition itself, or every partition.
    virtual void removeAll(String const& name) = 0;
    // Removes one occurrence of each element; with the null name from every partition.
    virtual void removeAll(String const& name, IEnum& elements) = 0;
    virtual int getElementCount(String const& name) const = 0;
    virtual bool contains(String const& name, IBase const* object) const = 0;
    virtual PT<IEnum> getElementEnum(String const& name) const = 0;
    virtual PT<IConstEnum> getConstElementEnum(String const& name) const = 0;
    virtual bool isEmpty(String const& name) const = 0;
    // The same as removeAll(name).
    virtual void clear(String const& name) = 0;
    virtual void compact(String const& name) = 0;
};

// Each partition is a CArray kept in a case-insensitive value list. No lock.
class ZUVO_API CPartitionedBucket : public CObject, public virtual IPartitionedBucket {
public:
    CPartitionedBucket();
    ~CPartitionedBucket() override;
    CPartitionedBucket(CPartitionedBucket const&) = delete;
    CPartitionedBucket& operator=(CPartitionedBucket const&) = delete;

    void add(String const& name, IBase* object) override;
    void addAll(String const& name, IEnum& elements) override;
    bool remove(String const& name, IBase const* object) override;
    void removeAll(String const& name) override;
    void removeAll(String const& name, IEnum& elements) override;
    int getElementCount(String const& name) const override;
    bool contains(String const& name, IBase const* object) const override;
    PT<IEnum> getElementEnum(String const& name) const override;
    PT<IConstEnum> getConstElementEnum(String const& name) const override;
    bool isEmpty(String const& name) const override;
    void clear(String const& name) override;
    void compact(String const& name) override;

    // The partition of the name, or null.
    P<IArray> getPartition(String const& name) const;
    // The partition of the name, made empty when there is none.
    P<IArray> getPartitionAlways(String const& name);

private:
    CValueList m_partitions;
};

} // namespace zuvo

#endif
