/*
 * Keeps the live-document bookkeeping in ProgramState in step with the life of a document. A new
 * document takes over the nextDocumentIsLive flag and clears it, so later ones are not live until
 * the destructor of the live document sets it again. Opening a log leaves that flag alone.
 */
#include "core/quivex_doc.h"

#include <cstdlib>
#include <new>
#include <stdexcept>

namespace core {

CQuivexDoc::CQuivexDoc(ProgramState& state) : sweepTime(std::time(nullptr)), state_(state) {}

CQuivexDoc::~CQuivexDoc() {
    // Clear every program-wide reference to this document so none is left dangling.
    if (state_.liveDocument == this) {
        state_.liveDocument = nullptr;
        state_.nextDocumentIsLive = 1;
    }
    // Tested separately from the live check, because a log document can be active without being
    // live.
    if (state_.activeDocument == this) {
        state_.activeDocument = nullptr;
    }
}

void CQuivexDoc::AllocateSampleBuffers(std::size_t count) {
    try {
        for (auto& buffer : sampleBuffers) {
            buffer.assign(count, 0);
        }
    } catch (const std::bad_alloc&) {
        std::exit(-1);
    } catch (const std::length_error&) {
        std::exit(-1);
    }
}

bool CQuivexDoc::OnNewDocument() {
    AllocateSampleBuffers(kSampleCapacity);
    samplesRead = {0, 0};
    samplesDrawn = {0, 0};
    isLive = state_.nextDocumentIsLive;
    state_.nextDocumentIsLive = 0;
    if (isLive == 1) {
        state_.liveDocument = this;
    }
    return true;
}

bool CQuivexDoc::OnOpenDocument(const std::string& path, LogDocumentReader& reader) {
    if (!reader.ReadLogDocument(*this, path)) {
        return false;
    }
    isLive = 0;
    return true;
}

} // namespace core
