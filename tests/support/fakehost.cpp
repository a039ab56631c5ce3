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

}  // namespace korv::test
