#include "app/window/MainDesign.h"

#include <cstdlib>

const FormDesign& MainFormDesign()
{
    // Made in this order: the frame before the labels and boxes within it,
    // so that it is drawn beneath them.
    static constexpr FormDesign kDesign = {
        740, 523, 14, 16, 250,
        {{
            {"DriveList", 20, 20, 247, 22, "Drive"},
            {"FolderList", 20, 59, 247, 169, "Folders"},
            {"FileList", 286, 20, 316, 208, "Files"},
            {"InfoBevel", 20, 246, 582, 257, "Tag information"},
            {"TagExistsLabel", 39, 266, 90, 21, "Tag exists:"},
            {"TagExistsValue", 138, 266, 60, 19, "Tag exists"},
            {"VersionLabel", 217, 266, 60, 21, "Version:"},
            {"VersionValue", 286, 266, 60, 19, "Version"},
            {"SizeLabel", 364, 266, 51, 21, "Size:"},
            {"SizeValue", 423, 266, 159, 19, "Size"},
            {"TitleLabel", 39, 305, 90, 21, "Title:"},
            {"TitleEdit", 138, 305, 444, 21, "Title"},
            {"ArtistLabel", 39, 345, 90, 21, "Artist:"},
            {"ArtistEdit", 138, 345, 444, 21, "Artist"},
            {"AlbumLabel", 39, 384, 90, 21, "Album:"},
            {"AlbumEdit", 138, 384, 444, 21, "Album"},
            {"TrackLabel", 39, 423, 90, 21, "Track:"},
            {"TrackEdit", 138, 423, 60, 21, "Track"},
            {"YearLabel", 217, 423, 60, 21, "Year:"},
            {"YearEdit", 286, 423, 60, 21, "Year"},
            {"GenreLabel", 364, 423, 51, 21, "Genre:"},
            {"GenreEdit", 423, 423, 159, 21, "Genre"},
            {"CommentLabel", 39, 463, 90, 21, "Comment:"},
            {"CommentEdit", 138, 463, 444, 21, "Comment"},
            {"SaveButton", 620, 374, 100, 31, "Save"},
            {"RemoveButton", 620, 423, 100, 31, "Remove"},
            {"CloseButton", 620, 473, 102, 30, "Close"},
            {"IconImage", 650, 226, 32, 32, "ID3v2 Lumbrel logo"},
        }},
    };
    return kDesign;
}

const ControlDesign& ControlNamed(std::string_view name)
{
    for (const ControlDesign& control : MainFormDesign().controls)
        if (control.name == name)
            return control;
    // Every control the window makes has its row: a name without one is a
    // fault of the program, found by the first start.
    std::abort();
}
