/*
 * Holds the window's design as one constant table, built and checked at compile time. Each row
 * ties a member of TMainForm to an object name, a kind, a rectangle and a caption, so code that
 * walks the table can make a control and store it without naming it. The order of the rows matters
 * as much as their contents, because it decides what is drawn over what.
 */
#include "app/Main.h"

// The leading numbers are the client width and height, font height, list row height and typing
// limit; each row's four are left, top, width and height. The frame spans 246 to 246 + 257 = 503
// downwards, and the comment box ends at 463 + 21 = 484, inside it. Adding or removing a row also
// means changing the 28 in FormDesign.
const FormDesign& TMainForm::Design()
{
    // Made in this order: the frame before the labels and boxes within it,
    // so that it is drawn beneath them.
    static constexpr FormDesign kDesign = {
        740, 523, 14, 16, 250,
        {{
            {&TMainForm::DriveList, "DriveList", ControlKind::DriveList, 20, 20, 247, 22, "Drive"},
            {&TMainForm::FolderList, "FolderList", ControlKind::FolderList, 20, 59, 247, 169, "Folders"},
            {&TMainForm::FileList, "FileList", ControlKind::FileList, 286, 20, 316, 208, "Files"},
            {&TMainForm::InfoBevel, "InfoBevel", ControlKind::Bevel, 20, 246, 582, 257, "Tag information"},
            {&TMainForm::TagExistsLabel, "TagExistsLabel", ControlKind::Label, 39, 266, 90, 21, "Tag exists:"},
            {&TMainForm::TagExistsValue, "TagExistsValue", ControlKind::ValueBox, 138, 266, 60, 19, "Tag exists"},
            {&TMainForm::VersionLabel, "VersionLabel", ControlKind::Label, 217, 266, 60, 21, "Version:"},
            {&TMainForm::VersionValue, "VersionValue", ControlKind::ValueBox, 286, 266, 60, 19, "Version"},
            {&TMainForm::SizeLabel, "SizeLabel", ControlKind::Label, 364, 266, 51, 21, "Size:"},
            {&TMainForm::SizeValue, "SizeValue", ControlKind::ValueBox, 423, 266, 159, 19, "Size"},
            {&TMainForm::TitleLabel, "TitleLabel", ControlKind::Label, 39, 305, 90, 21, "Title:"},
            {&TMainForm::TitleEdit, "TitleEdit", ControlKind::FieldEdit, 138, 305, 444, 21, "Title"},
            {&TMainForm::ArtistLabel, "ArtistLabel", ControlKind::Label, 39, 345, 90, 21, "Artist:"},
            {&TMainForm::ArtistEdit, "ArtistEdit", ControlKind::FieldEdit, 138, 345, 444, 21, "Artist"},
            {&TMainForm::AlbumLabel, "AlbumLabel", ControlKind::Label, 39, 384, 90, 21, "Album:"},
            {&TMainForm::AlbumEdit, "AlbumEdit", ControlKind::FieldEdit, 138, 384, 444, 21, "Album"},
            {&TMainForm::TrackLabel, "TrackLabel", ControlKind::Label, 39, 423, 90, 21, "Track:"},
            {&TMainForm::TrackEdit, "TrackEdit", ControlKind::FieldEdit, 138, 423, 60, 21, "Track"},
            {&TMainForm::YearLabel, "YearLabel", ControlKind::Label, 217, 423, 60, 21, "Year:"},
            {&TMainForm::YearEdit, "YearEdit", ControlKind::FieldEdit, 286, 423, 60, 21, "Year"},
            {&TMainForm::GenreLabel, "GenreLabel", ControlKind::Label, 364, 423, 51, 21, "Genre:"},
            {&TMainForm::GenreEdit, "GenreEdit", ControlKind::FieldEdit, 423, 423, 159, 21, "Genre"},
            {&TMainForm::CommentLabel, "CommentLabel", ControlKind::Label, 39, 463, 90, 21, "Comment:"},
            {&TMainForm::CommentEdit, "CommentEdit", ControlKind::FieldEdit, 138, 463, 444, 21, "Comment"},
            {&TMainForm::SaveButton, "SaveButton", ControlKind::Button, 620, 374, 100, 31, "Save"},
            {&TMainForm::RemoveButton, "RemoveButton", ControlKind::Button, 620, 423, 100, 31, "Remove"},
            {&TMainForm::CloseButton, "CloseButton", ControlKind::Button, 620, 473, 102, 30, "Close"},
            {&TMainForm::IconImage, "IconImage", ControlKind::Image, 650, 226, 32, 32, "ID3v2 Lumbrel logo"},
        }},
    };
    // Compares each member pointer's position in ControlMember with the one its kind calls for.
    // SaveButton is a Button, so its pointer must be alternative 7, QPushButton; a row that paired
    // it with Label, alternative 4, would stop the build here.
    static_assert(MembersFitKinds(kDesign), "a control's member is not of the type its kind makes");
    return kDesign;
}
