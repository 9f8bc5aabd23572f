#pragma once

#include "appfile/ApplicationFile.h"
#include "appfile/Container.h"
#include "appfile/FileFlows.h"
#include "base/FileSystem.h"
#include "base/PendingPostQueue.h"
#include "base/SettingsStore.h"
#include "controls/ChoiceList.h"
#include "controls/ModalDialogs.h"
#include "controls/PageDialog.h"
#include "editor/ConfigurationFileWindow.h"
#include "editor/EditorOptions.h"
#include "editor/Form.h"
#include "editor/PageKind.h"
#include "editor/PageRegistry.h"
#include "editor/RecordPage.h"
#include "receivers/ReceiverCapabilities.h"
#include "receivers/ReceiverIdentity.h"
#include "shell/StandardPages.h"

#include "MemoryFileSystem.h"
#include "ScriptedDialogs.h"
#include "ScriptedModalDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rigwell::test {

inline constexpr LocalDateTime kNow{2024, 3, 5, 14, 7, 0};
// The UTC time of the window's clock (an hour behind kNow, with seconds).
inline constexpr LocalDateTime kUtcNow{2024, 3, 5, 13, 7, 42};

// A stand-in page for a multi-instance type (until the real pages exist): byte 2 of its record is
// edited by a list "0" … "99", and its title carries that value as the real pages carry a choice.
class TestMultiPage : public RecordPage {
public:
    TestMultiPage(PageHost& host, const PageKind& kind) : RecordPage(host, kind)
    {
        const RecordType type = kind.recordType;
        record_.assign(slotSize(type), 0);
        record_[0] = type;
        record_[1] = static_cast<std::uint8_t>(record_.size() - 2);
        if (instanceIndex() >= 0 && file().isPresent(type, instanceIndex()))
            read(record_);
        value_ = &panel().add<ChoiceList>("value", ControlRect{10, 10, 80, 12});
        value_->addNumbers(0, 99);
        value_->onChosen = [this](int position) {
            record_[2] = static_cast<std::uint8_t>(position);
            setModified(true);
            this->host().postRelabel(recordType());
        };
    }

    std::string title() const override
    {
        return instanceIndex() < 0 ? fixedTitle() : fixedTitle() + " - " + std::to_string(record_[2]);
    }
    bool store() override
    {
        if (!isModified())
            return true;
        bool ok = recordType() == recordtype::kSerialPort
                      ? file().writePrimary(instanceIndex(), toImage<SerialPortImage>())
                      : file().writeRecord(recordType(), instanceIndex(), record_);
        setModified(false);
        ++stores;
        return ok;
    }
    void refresh() override { value_->select(record_[2]); }

    ChoiceList& valueList() { return *value_; }
    int stores = 0;

    static std::size_t slotSize(RecordType type)
    {
        switch (type) {
        case recordtype::kSerialPort: return 8;
        case recordtype::kOutputMessage: return 10;
        default: return 15;  // Device Control
        }
    }

private:
    template <typename Image>
    Image toImage() const
    {
        Image image{};
        std::copy(record_.begin(), record_.end(), image.begin());
        return image;
    }
    void read(std::vector<std::uint8_t>& out)
    {
        if (recordType() == recordtype::kSerialPort) {
            SerialPortImage image{};
            if (file().readPrimary(instanceIndex(), image))
                out.assign(image.begin(), image.end());
        } else {
            file().readRecord(recordType(), instanceIndex(), out);
        }
    }

    std::vector<std::uint8_t> record_;
    ChoiceList* value_ = nullptr;
};

// A plain single-instance stand-in page (Reference, Display Mode and the like) that counts its calls.
class TestSinglePage : public RecordPage {
public:
    TestSinglePage(PageHost& host, const PageKind& kind) : RecordPage(host, kind) {}
    bool store() override
    {
        ++stores;
        if (isModified() && onStore)
            onStore(*this);
        setModified(false);
        return true;
    }
    void reloadShared() override { ++reloads; }
    ApplicationFile& records() { return file(); }

    std::function<void(TestSinglePage&)> onStore;
    int stores = 0;
    int reloads = 0;
};

// A record set, the container and its flows on an in-memory disk, the scripted dialogs, and a
// configuration file window opened on them as the main window opens it.
class EditorFixture : public ::testing::Test {
protected:
    EditorFixture() : registry(standardPageRegistry()) {}

    void registerTestKind(RecordType type)
    {
        registry.setFactory(type, [](PageHost& host, const PageKind& kind) {
            return std::make_unique<TestMultiPage>(host, kind);
        });
    }

    ConfigurationWindowServices services()
    {
        ConfigurationWindowServices s{file, options, dialogs, settings, posts, flows};
        s.pages = &registry;
        s.modalDialogs = &modal;
        s.executablePath = "/opt/rigwell/bin/rigwell";
        s.windowClosed = [this](bool flag) { closedFlags.push_back(flag); };
        s.utcClock = [] { return kUtcNow; };
        return s;
    }

    ConfigurationFileWindow& open(OpenMode mode, std::unique_ptr<ReceiverCapabilities> capabilities = nullptr)
    {
        window = std::make_unique<ConfigurationFileWindow>(services(), mode, std::move(capabilities));
        if (window->isOpened())
            window->show();
        return *window;
    }

    ConfigurationFileWindow& openNew(DeviceType type)
    {
        return open(OpenMode::New, makeCapabilities(type, [this] { return options.internalOnly; }));
    }

    // Puts a file on the in-memory disk: the record set as it stands now, written by the container.
    void writeDiskFile(const std::string& path)
    {
        auto image = container.writeFileImage();
        ASSERT_TRUE(image);
        disk.files[path] = *image;
    }

    // Takes the pages of every kind but these out of the registry (tests of the window's lists).
    void keepOnlyPagesOf(std::initializer_list<RecordType> types)
    {
        for (const PageRegistry::Row& row : registry.rows())
            if (row.kind.recordType != recordtype::kFileControl &&
                std::find(types.begin(), types.end(), row.kind.recordType) == types.end())
                registry.setFactory(row.kind.recordType, {});
    }

    // Stand-ins for every page kind that has no page of its own yet.
    void registerStandIns()
    {
        for (const PageRegistry::Row& row : registry.rows()) {
            const PageKind& kind = row.kind;
            if (registry.has(kind.recordType))
                continue;
            if (kind.isMultiInstance())
                registerTestKind(kind.recordType);
            else
                registry.setFactory(kind.recordType, PageRegistry::of<TestSinglePage>());
        }
    }

    static int find(const ListBox& list, const std::string& text)
    {
        for (int i = 0; i < list.count(); ++i)
            if (list.items()[static_cast<std::size_t>(i)].text == text)
                return i;
        return -1;
    }

    static std::vector<std::string> texts(const ListBox& list)
    {
        std::vector<std::string> out;
        for (const auto& item : list.items())
            out.push_back(item.text);
        return out;
    }

    // A record set as a fetched file holds it: File Control of the device type, File Storage "name".
    void prepareFetchedFile(DeviceType type, const std::string& name = "fetched")
    {
        file.restorePresence();
        file.writeFileControl(FileControlImage{3, static_cast<std::uint8_t>(type), 1, 0});
        FileStorageImage storage{0, 13};
        std::copy(name.begin(), name.end(), storage.begin() + 2);
        storage[10] = 124;
        storage[11] = 3;
        storage[12] = 5;
        storage[13] = 14;
        storage[14] = 7;
        file.writeFileStorage(storage, false);
        file.setPresence(recordtype::kFileStorage, 0, true);
    }

    void addOutputRecord(int index, std::uint8_t messageType)
    {
        OutputMessageImage image{7, 8, messageType};
        file.writeRecord(recordtype::kOutputMessage, index, image);
        file.setPresence(recordtype::kOutputMessage, index, true);
    }

    ApplicationFile file{[] { return kNow; }};
    EditorOptions options;
    OpenFlowOptions openOptions;
    ScriptedDialogs dialogs;
    InMemorySettingsStore settings;
    PendingPostQueue posts;
    MemoryFileSystem disk;
    ReceiverIdentity identity;
    Container container{file, dialogs, [this] { return options.internalOnly; }};
    FileFlows flows{file, container, dialogs, disk, openOptions, identity};
    ScriptedModalDialogs modal;
    PageRegistry registry;
    std::vector<bool> closedFlags;
    std::unique_ptr<ConfigurationFileWindow> window;
};

}  // namespace rigwell::test
