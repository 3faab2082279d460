#pragma once

// The program as main() sets it up, for the dialog tests: the windows
// registered, the runner installed, and an application object with the
// bindings file loaded; and a document of one section that the tests edit.

#include <memory>

#include "app/Install.h"
#include "document/DocumentFolderFixture.h"
#include "document/qDoc.h"
#include "document/qSection.h"
#include "shell/QuandrixApp.h"

namespace dialogtest {

class ProgramTest : public documenttest::DocumentFolderTest {
protected:
    void SetUp() override {
        DocumentFolderTest::SetUp();
        QuandrixApp::ForgetBindingsTextForTesting();
        app = std::make_unique<QuandrixApp>();
        InstallProgram(*app, ProgramSeams::Test);
        app->Event_Open();
    }
    void TearDown() override {
        if (doc) doc->Close();
        doc.reset();
        app.reset();
        DocumentFolderTest::TearDown();
    }

    // doc becomes document, with one section.
    void UseDocument(std::unique_ptr<qDoc> document) {
        doc = std::move(document);
        section = std::make_shared<qSection>(doc.get());
        doc->Sections = {section};
    }

    std::unique_ptr<QuandrixApp> app;
    std::unique_ptr<qDoc> doc;
    std::shared_ptr<qSection> section;
};

} // namespace dialogtest
