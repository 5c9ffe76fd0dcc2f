#include "zuvo/containers/PartitionedBucket.h"

#include <vector>

#include "zuvo/core/Errors.h"
#include "zuvo/containers/MultiEnum.h"

namespace zuvo {

namespace {

// The names of the partitions, taken in one pass over the list's names so that
// the operations applied to them cannot disturb the walk.
std::vector<String> partitionNames(CValueList const& partitions) {
    std::vector<String> names;
    P<IConstEnum> walk = partitions.getValueNameEnum();
    while (walk->hasMore()) names.push_back(String(cast<IString>(walk->nextConst().get())));
    return names;
}

bool isAllPartitions(String const& name) {
    return name->isNull();
}

} // namespace

CPartitionedBucket::CPartitionedBucket() : m_partitions(false) {}

CPartitionedBucket::~CPartitionedBucket() {}

P<IArray> CPartitionedBucket::getPartition(String const& name) const {
    P<IBase> partition = m_partitions.getValue(name);
    return P<IArray>(tryCast<IArray>(partition.get()));
}

P<IArray> CPartitionedBucket::getPartitionAlways(String const& name) {
    P<IArray> partition = getPartition(name);
    if (partition.isNull()) {
        partition = newObj<CArray>();
        m_partitions.setValue(name, cast<IBase>(partition.get()));
    }
    return partition;
}

// The null name would store a partition that stands for all partitions.
void CPartitionedBucket::add(String const& name, IBase* object) {
    if (isAllPartitions(name)) throw CInvalidArgError(String("name"), String("add"), this, nullptr);
    getPartitionAlways(name)->add(object);
}

void CPartitionedBucket::addAll(String const& name, IEnum& elements) {
    if (isAllPartitions(name)) throw CInvalidArgError(String("name"), String("addAll"), this, nullptr);
    getPartitionAlways(name)->addAll(elements);
}

bool CPartitionedBucket::remove(String const& name, IBase const* object) {
    if (isAllPartitions(name)) {
        bool removed = false;
        for (String const& partition : partitionNames(m_partitions)) {
            if (remove(partition, object)) removed = true;
        }
        return removed;
    }
    P<IArray> partition = getPartition(name);
    return partition.isNull() ? false : partition->remove(object);
}

void CPartitionedBucket::removeAll(String const& name) {
    if (isAllPartitions(name)) {
        m_partitions.removeAllValues();
    } else {
        m_partitions.removeValue(name);
    }
}

void CPartitionedBucket::removeAll(String const& name, IEnum& elements) {
    if (isAllPartitions(name)) {
        // The elements are read once and taken out of every partition.
        P<IArray> collected = newObj<CArray>();
        collected->addAll(elements);
        for (String const& partition : partitionNames(m_partitions)) {
            P<IEnum> each = collected->getElementEnum();
            removeAll(partition, *each);
        }
        return;
    }
    P<IArray> partition = getPartition(name);
    if (!partition.isNull()) partition->removeAll(elements);
}

int CPartitionedBucket::getElementCount(String const& name) const {
    if (isAllPartitions(name)) {
        int count = 0;
        for (String const& partition : partitionNames(m_partitions)) count += getElementCount(partition);
        return count;
    }
    P<IArray> partition = getPartition(name);
    return partition.isNull() ? 0 : partition->getElementCount();
}

bool CPartitionedBucket::contains(String const& name, IBase const* object) const {
    if (isAllPartitions(name)) {
        for (String const& partition : partitionNames(m_partitions)) {
            if (contains(partition, object)) return true;
        }
        return false;
    }
    P<IArray> partition = getPartition(name);
    return partition.isNull() ? false : partition->contains(object);
}

PT<IEnum> CPartitionedBucket::getElementEnum(String const& name) const {
    if (isAllPartitions(name)) {
        P<CMultiEnum> all = newObj<CMultiEnum>();
        for (String const& partitionName : partitionNames(m_partitions)) {
            P<IArray> partition = getPartition(partitionName);
            if (partition.isNull()) continue;
            P<IEnum> sub = partition->getElementEnum();
            all->addSubEnum(sub.get());
        }
        return PT<IEnum>(all.get());
    }
    P<IArray> partition = getPartition(name);
    if (partition.isNull()) return newObj<CEmptyEnum>();
    return partition->getElementEnum();
}

PT<IConstEnum> CPartitionedBucket::getConstElementEnum(String const& name) const {
    if (isAllPartitions(name)) {
        P<CConstMultiEnum> all = newObj<CConstMultiEnum>();
        for (String const& partitionName : partitionNames(m_partitions)) {
            P<IArray> partition = getPartition(partitionName);
            if (partition.isNull()) continue;
            P<IConstEnum> sub = partition->getConstElementEnum();
            all->addSubEnum(sub.get());
        }
        return PT<IConstEnum>(all.get());
    }
    P<IArray> partition = getPartition(name);
    if (partition.isNull()) return newObj<CEmptyEnum>();
    return partition->getConstElementEnum();
}

bool CPartitionedBucket::isEmpty(String const& name) const {
    if (isAllPartitions(name)) {
        for (String const& partitionName : partitionNames(m_partitions)) {
            P<IArray> partition = getPartition(partitionName);
            if (!partition.isNull() && !partition->isEmpty()) return false;
        }
        return true;
    }
    P<IArray> partition = getPartition(name);
    return partition.isNull() ? true : partition->isEmpty();
}

void CPartitionedBucket::clear(String const& name) {
    removeAll(name);
}

void CPartitionedBucket::compact(String const& name) {
    if (isAllPartitions(name)) {
        for (String const& partition : partitionNames(m_partitions)) compact(partition);
        return;
    }
    P<IArray> partition = getPartition(name);
    if (!partition.isNull()) partition->compact();
}

} // namespace zuvo
