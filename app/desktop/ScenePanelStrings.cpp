/*
 * Fills the string table with the panel's title, group headings, notes, labels and prompts. Each
 * id is the first id of its kind plus an index, so the order of the local arrays decides which
 * text lands on which id. Groups are indexed 0 to 4; fields 0 to 3 are the picture's and the
 * mouse's, and the superquadrics' follow from 4. Rows are only appended, so those already in the
 * table stay.
 */
#include "app/desktop/ScenePanelStrings.h"

#include "app/desktop/Resource.h"
#include "scene/SceneField.h"

#include <string>

namespace {

// The fields of a superquadric, the same for each, their prompts naming it.
void AddSuperquadricStrings(std::vector<StringResource>& table) {
    // The order of the rows is the order of the field ids: a row moved here puts its texts on
    // another field.
    const struct {
        const wchar_t* label;
        const wchar_t* prompt;
        const wchar_t* tip;
    } parts[8] = {
        {L"e1:",
         L"Latitude exponent: squareness along the axis (1 round, near 0 square, 2 "
         L"diamond, above 2 pinched)",
         L"Squareness along the axis"},
        {L"e2:",
         L"Longitude exponent: squareness around the axis (1 round, near 0 square, 2 "
         L"diamond, above 2 pinched)",
         L"Squareness around the axis"},
        {L"Scale x:", L"Scale factor along x", L"Scale along x"},
        {L"Scale y:", L"Scale factor along y", L"Scale along y"},
        {L"Scale z:", L"Scale factor along z, the polar axis", L"Scale along z"},
        {L"Meridians:", L"Number of meridians, the lines from pole to pole; 0 or more",
         L"Meridians"},
        {L"Parallels:", L"Number of parallels, the closed lines around the axis; 0 or more",
         L"Parallels"},
        {L"Subdivision:", L"Points per segment of the lines; 0 or more", L"Subdivision"},
    };
    for (UINT k = 0; k < static_cast<UINT>(SceneField::kQuadrics); ++k) {
        for (UINT part = 0; part < 8; ++part) {
            // Four fields come before the superquadrics and each of these takes eight: part 3
            // (Scale y) of the second one, k = 1, is 4 + 8 + 3 = 15.
            const UINT f = 4 + 8 * k + part;
            table.push_back({IDS_SCENE_LABEL_FIRST + f, parts[part].label});
            // As in MFC's command strings, the text before the newline is the prompt and the text
            // after it the tooltip. Users count superquadrics from 1, hence k + 1.
            table.push_back({IDS_SCENE_PROMPT_FIRST + f,
                             CString(L"Superquadric ") + CString(std::to_wstring(k + 1)) + L": " +
                                 parts[part].prompt + L"\n" + parts[part].tip});
        }
    }
}

} // namespace

void AddScenePanelStrings(std::vector<StringResource>& table) {
    table.push_back(
        {ID_VIEW_SCENE_PANEL, L"Show or hide the panel of the scene's numbers\nScene Panel"});
    table.push_back({IDS_SCENE_PANEL_TITLE, L"Scene"});
    const wchar_t* const groups[5] = {L"Picture", L"Mouse", L"Superquadric 1", L"Superquadric 2",
                                      L"Superquadric 3"};
    // A null note marks a superquadric's group, which gets the shared text on exponents in the
    // loop below.
    const wchar_t* const notes[5] = {
        L"The size in pixels of the picture drawn.",
        L"r: radians the scene turns per pixel of drag; d: how far the camera moves per wheel "
        L"notch.",
        nullptr, nullptr, nullptr};
    const wchar_t* const exponents =
        L"e1: squareness along the axis, e2: squareness around it; 1 round, near 0 square, 2 "
        L"diamond, above 2 pinched";
    for (UINT g = 0; g < 5; ++g) {
        table.push_back({IDS_SCENE_GROUP_FIRST + g, groups[g]});
        table.push_back({IDS_SCENE_NOTE_FIRST + g, notes[g] != nullptr ? notes[g] : exponents});
    }
    const struct {
        const wchar_t* label;
        const wchar_t* prompt;
        const wchar_t* tip;
    } top[4] = {
        {L"Width:", L"The width of the picture in pixels, 0 or more", L"Picture width"},
        {L"Height:", L"The height of the picture in pixels, 0 or more", L"Picture height"},
        {L"r:", L"Radians the scene turns per pixel of a drag with the left mouse button",
         L"Turn per pixel of drag"},
        {L"d:", L"World units the camera moves per notch of the mouse wheel",
         L"Camera travel per wheel notch"},
    };
    for (UINT f = 0; f < 4; ++f) {
        table.push_back({IDS_SCENE_LABEL_FIRST + f, top[f].label});
        // One operand must be a CString, since two plain pointers cannot be added.
        table.push_back(
            {IDS_SCENE_PROMPT_FIRST + f, CString(top[f].prompt) + L"\n" + CString(top[f].tip)});
    }
    AddSuperquadricStrings(table);
}
