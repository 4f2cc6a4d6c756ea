#pragma once

#include "platform/window/resources/ResourceSet.h"
#include "tests/support/PlatformTestSupport.h"

// A recording application object that also serves a resource set of the test's.
class DialogTestHost : public RecordingHost {
public:
    explicit DialogTestHost(const ResourceSet* resources = nullptr) : m_resources(resources) {}

    const ResourceSet* GetResources() const override { return m_resources; }

    std::vector<CString> MessageTexts() const {
        std::vector<CString> texts;
        for (const Message& m : messages) {
            texts.push_back(m.text);
        }
        return texts;
    }

private:
    const ResourceSet* m_resources;
};
