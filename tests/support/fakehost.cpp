/*
 * Tool host for tests that registers itself while alive, owns the editors it creates and makes
 * each new one active.
 */
#include "support/fakehost.h"

namespace korv::test {

FakeHost::FakeHost() {
    setToolHost(this);
}

FakeHost::~FakeHost() {
    setToolHost(nullptr);
}

ProgramEditor* FakeHost::newEditor(const QString& text, bool modified) {
    created.push_back(std::make_unique<FakeEditor>(text));
    FakeEditor* e = created.back().get();
    e->Modified = modified;
    LastCreated = e;
    Active = e;
    return e;
}

bool FakeHost::selectReportLine(const QString& lineText, int lineIndex) {
    selectedLines.append({QString(), lineText, lineIndex});
    ProgramEditor* e = Active.get();
    // Fails without an active editor, for empty text, or when the line at that index differs.
    if (!e || lineText.isEmpty() || e->lineText(lineIndex) != lineText)
        return false;
    e->selectLine(lineIndex);
    return true;
}

}  // namespace korv::test
