/*
 * Keeps the layers of one drawn area as owned records sorted by layer number, and switches each on
 * or off by making or dropping its state. addLayer() makes records without a state,
 * setActiveLayerSet() gives states to the layers in the set, and draw() walks the records in order
 * and draws those that have one. The layer size goes into each new state and is passed to the
 * existing ones when it changes.
 */
#include "zuvo/gui/skin/LayerManager.h"

#include "zuvo/gui/drawing/Draw.h"
#include "zuvo/gui/window/Window.h"
#include "zuvo/gui/skin/TextSource.h"

namespace zuvo {
namespace gui {
namespace skin {

CLayerManager::CLayerManager(PFrail<IWindow> const& window, TConstOptArg<ITextSource> textSource)
    : m_window(window), m_textSource(textSource.get()) {}

CLayerManager::~CLayerManager() { removeAllLayers(); }

void CLayerManager::addLayer(ILayer const* layer) {
    int const number = layer->getLayerNumber();
    size_t position = m_records.size();
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i]->layer.get() == layer) {
            ++m_records[i]->addCount;
            return;
        }
        // Notes the first record with a higher number, so a new layer goes behind those of equal
        // number: number 1 added to 0, 1, 2 lands at index 2.
        if (position == m_records.size() && m_records[i]->layer->getLayerNumber() > number) position = i;
    }
    LayerRecord* record = new LayerRecord{PC<ILayer>(layer), P<ILayerState>(), 1};
    m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(position), record);
}

void CLayerManager::removeLayer(ILayer const* layer) {
    for (size_t i = m_records.size(); i-- > 0;) {
        LayerRecord* record = m_records[i];
        if (record->layer.get() != layer) continue;
        if (--record->addCount > 0) return;
        m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(i));
        delete record;
        return;
    }
}

void CLayerManager::removeAllLayers() {
    while (!m_records.empty()) {
        LayerRecord* record = m_records.back();
        // The record leaves the list before it is deleted, so code run by the release of its state
        // or layer finds no dangling pointer in m_records.
        m_records.pop_back();
        delete record;
    }
}

bool CLayerManager::setActiveLayerSet(WConstEnum<ILayer> layers) {
    bool changed = false;
    if (m_records.empty()) return false;
    for (size_t i = 0; i < m_records.size(); ++i) {
        LayerRecord* record = m_records[i];
        bool found = false;
        // The enumeration is walked from its start for each record, so it must be able to restart.
        layers.reset();
        while (layers.hasMore()) {
            PCT<ILayer> element = layers.nextConst();
            if (element.get() == record->layer.get()) {
                found = true;
                break;
            }
        }
        if (found && !record->state) {
            record->state = record->layer->createState(m_window.get(), m_textSource.get(), m_layerSize);
            changed = true;
        } else if (!found && record->state) {
            record->state = nullptr;
            changed = true;
        }
    }
    return changed;
}

void CLayerManager::setLayerSize(CSize const& size) {
    if (size == m_layerSize) return;
    m_layerSize = size;
    for (LayerRecord* record : m_records) {
        if (record->state) record->state->setSize(size);
    }
}

CLayoutSize CLayerManager::calcMinLayerSize(TConstOptArg<CLayoutSize> layoutSize) const {
    CLayoutSize result(0, 0, true, true);
    for (LayerRecord* record : m_records) {
        CLayoutSize const size = record->layer->calcMinSize(m_window.get(), m_textSource.get(), layoutSize);
        if (size.width > result.width) result.width = size.width;
        if (size.height > result.height) result.height = size.height;
        if (!size.widthFinal) result.widthFinal = false;
        if (!size.heightFinal) result.heightFinal = false;
    }
    return result;
}

void CLayerManager::draw(IDraw& draw) {
    for (size_t i = 0; i < m_records.size(); ++i) {
        // The local reference keeps the state alive through its draw() even if that call makes the
        // layer inactive.
        P<ILayerState> state = m_records[i]->state;
        if (state) state->draw(draw);
    }
}

PCT<ILayer> CLayerManager::getLayerAt(int index) const {
    if (index < 0 || index >= getLayerCount()) return PCT<ILayer>();
    return PCT<ILayer>(m_records[static_cast<size_t>(index)]->layer);
}

} // namespace skin
} // namespace gui
} // namespace zuvo
