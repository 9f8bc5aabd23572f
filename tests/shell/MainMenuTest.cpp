/*
 * Checks the fixed tables and texts behind the main menu and the about box, without building a
 * window. The File > New entries are compared as data, their mnemonics are gathered per menu and
 * searched for clashes, and each command is asked for its enabled state with and without an open
 * window.
 */
#include "shell/AboutBoxText.h"
#include "shell/MainMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace rigwell {

TEST(MainMenu, NewOffersEveryFamilyButW1InMenuOrder)
{
    const auto& entries = MainMenu::newEntries();
    std::vector<int> types;
    for (const auto& e : entries)
        types.push_back(e.deviceType);
    // The order is part of the expectation, so moving an entry in the menu means changing this
    // list too.
    EXPECT_EQ(types, (std::vector<int>{2, 5, 4, 1, 8, 9, 12, 13, 6, 10, 11, 52, 18, 17, 22, 23, 25, 15, 20, 45, 14, 0}));
    EXPECT_EQ(std::count(types.begin(), types.end(), 7), 0);
    EXPECT_EQ(entries.back().label, "Any Recei&ver...");
    // An empty group puts the entry directly into the New submenu.
    EXPECT_TRUE(entries.back().group.empty());
}

// Within each menu of File > New (the submenu itself and each family's submenu) a mnemonic key
// chooses one entry only.
TEST(MainMenu, NewMnemonicsAreUniqueWithinEachMenu)
{
    // Gives the character after "&" in lower case, so "Any Recei&ver..." gives 'v'. A label
    // without "&", or with it at the very end, gives '\0'. The cast to unsigned char is needed
    // because tolower is undefined for negative values.
    auto mnemonic = [](const std::string& label) {
        const auto at = label.find('&');
        return at == std::string::npos || at + 1 >= label.size()
                   ? '\0'
                   : static_cast<char>(std::tolower(static_cast<unsigned char>(label[at + 1])));
    };
    std::map<std::string, std::vector<std::string>> menus;  // "" is the New submenu itself
    for (const auto& e : MainMenu::newEntries()) {
        // The reference stays valid when menus[e.group] adds an entry below, since std::map does
        // not move its elements.
        auto& top = menus[""];
        if (e.group.empty())
            top.push_back(e.label);
        else if (std::find(top.begin(), top.end(), e.group) == top.end())
            top.push_back(e.group);
        // A family's name competes once in the New submenu, while its entries compete only among
        // themselves.
        if (!e.group.empty())
            menus[e.group].push_back(e.label);
    }
    for (const auto& [menu, labels] : menus) {
        std::map<char, std::string> seen;
        for (const auto& label : labels) {
            const char key = mnemonic(label);
            ASSERT_NE(key, '\0') << label;
            // emplace leaves the first label in place when the key is taken, so the message can
            // name both labels.
            EXPECT_TRUE(seen.emplace(key, label).second)
                << "\"" << menu << "\": " << label << " and " << seen[key] << " share '" << key << "'";
        }
    }
}

TEST(MainMenu, CommandsFollowTheOpenWindow)
{
    struct Row {
        MainCommand command;
        bool withoutWindow;
        bool withWindow;
    };
    const Row rows[] = {
        {MainCommand::FileNew, true, false},        {MainCommand::FileOpen, true, false},
        {MainCommand::FileClose, false, true},      {MainCommand::FileSave, false, true},
        {MainCommand::FileSaveAs, false, true},     {MainCommand::FileReport, false, true},
        {MainCommand::FileExit, true, false},       {MainCommand::GetFile, true, false},
        {MainCommand::TransmitFile, false, true},   {MainCommand::ActivateFile, true, true},
        {MainCommand::DeleteFile, true, true},      {MainCommand::ReceiverDetails, true, true},
        {MainCommand::ResetReceiver, true, true},   {MainCommand::Port, true, true},
        {MainCommand::HelpContents, true, true},    {MainCommand::HelpAbout, true, true},
    };
    // The number in a failure message is the command's position in the enumeration.
    for (const auto& r : rows) {
        EXPECT_EQ(MainMenu::enabled(r.command, false), r.withoutWindow) << static_cast<int>(r.command);
        EXPECT_EQ(MainMenu::enabled(r.command, true), r.withWindow) << static_cast<int>(r.command);
    }
}

TEST(MainMenu, PortStatusTextKeepsTheBlankBeforeTheBluetoothWord)
{
    EXPECT_EQ(MainMenu::portStatusText("ttyUSB0", "38400,n,8,1,n", false), "ttyUSB0:38400,n,8,1,n ");
    EXPECT_EQ(MainMenu::portStatusText("pts/4", "9600,n,8,1,n", true), "pts/4:9600,n,8,1,n (Bluetooth)");
}

TEST(AboutBoxText, VersionLabelAndDefinitionLine)
{
    // 2026-02-03 04:05:06 UTC
    EXPECT_EQ(AboutBoxText::versionLabel(1, 2, 3, 4, std::time_t{1770091506}),
              "1.2.3.4   [February 03, 2026 04:05:06   UTC]");
    // Without a build time the brackets and "UTC" remain.
    EXPECT_EQ(AboutBoxText::versionLabel(1, 0, 0, 0, std::nullopt), "1.0.0.0   [   UTC]");
    EXPECT_EQ(AboutBoxText::definitionLine(), "3.00   [February  11, 2002]");
}

}  // namespace rigwell
