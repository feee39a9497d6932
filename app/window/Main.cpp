#include "app/window/Main.h"

#include "app/controls/AccessibleInterfaces.h"
#include "app/controls/DriveList.h"
#include "app/controls/FieldEdit.h"
#include "app/controls/FileList.h"
#include "app/controls/FolderList.h"
#include "app/controls/Logo.h"
#include "app/controls/MessageBoxes.h"
#include "app/controls/PushButton.h"
#include "app/disk/FileSystem.h"
#include "app/disk/Paths.h"
#include "app/disk/Volumes.h"
#include "app/window/BoxText.h"
#include "app/window/DesignScale.h"
#include "app/window/DiskFollower.h"
#include "app/window/DropOpener.h"
#include "app/window/FailureText.h"
#include "app/window/MainDesign.h"
#include "app/window/PathOpener.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <type_traits>
#include <string_view>
#include <vector>

namespace {

// The read-only boxes are flat, with a single line around them.
constexpr char kFlatBoxStyle[] = "QLineEdit { border: 1px solid palette(dark); padding: 0px 1px; }";

// The controls' settings beyond their place, as a form designer gives them.
QFrame* MakeBevel(QWidget* parent)
{
    auto* bevel = new QFrame(parent);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    return bevel;
}

QLabel* MakeLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QLineEdit* MakeValueBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);  // selectable and copyable, never a Tab stop
    box->setStyleSheet(QString::fromLatin1(kFlatBoxStyle));
    return box;
}

// What a removal of the file's tags deletes, as the question names it.
QString RemoveQuestion(const TID3v2& tag)
{
    if (!tag.Exists())
        return QStringLiteral("Remove the ID3v1 tag at the end of this file? Its fields are deleted.\n");
    return QStringLiteral("Remove the whole tag of this file") +
           (tag.HasId3v1() ? QStringLiteral(", and its ID3v1 tag at the end") : QString()) +
           QStringLiteral("? Its seven fields and every other frame (cover art, lyrics) are deleted.\n");
}

QString ReadOnlyQuestion(const char* question, const std::string& path)
{
    return QStringLiteral("The file is read-only. ") + QString::fromLatin1(question) + QLatin1Char('\n') +
           PathForDisplay(path);
}

}  // namespace

TMainForm::TMainForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    // Before any control is made, so that each speaks through its own.
    UseAccessibleInterfaces();
    CreateControls();
    SetTabOrder();
    ConnectEvents();
    FormCreate();

    // All three lists start at the process's current folder.
    const std::string start = CurrentFolder();
    DriveList->ShowFolder(start);
    FolderList->OpenFolder(start);
    CloseButton->setFocus();

    PathOpener = std::make_unique<TPathOpener>(*FolderList, *FileList, *this);
    // Made once FileListChange is connected: the file is watched once it is
    // read.
    DiskFollower = new TDiskFollower(*DriveList, *FolderList, *FileList,
                                     {[this] { return ShownPath; }, [this] { ShowTagAgain(); }}, this);
    auto* reload = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(reload, &QShortcut::activated, DiskFollower, &TDiskFollower::ReadAllAgain);
    new TDropOpener(*this, [this](const std::string& path) { OpenPath(path); });
}

TMainForm::~TMainForm() = default;

void TMainForm::CreateControls()
{
    const FormDesign& design = MainFormDesign();
    const TDesignScale scale = TDesignScale::ForScreen();

    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    setWindowIcon(LogoIcon());
    setFixedSize(scale.Length(design.clientWidth), scale.Length(design.clientHeight));
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(scale.Length(design.fontHeight));
    setFont(font);

    // Each control where its row of the design puts it, with its caption:
    // a label's or a button's text, and what a screen reader calls it.
    const auto placed = [&scale](auto* control, std::string_view name) {
        const ControlDesign& at = ControlNamed(name);
        const QString caption = QString::fromLatin1(at.caption);
        control->setObjectName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
        control->setGeometry(scale.Rect(at.left, at.top, at.width, at.height));
        control->setAccessibleName(caption);
        using Control = std::remove_pointer_t<decltype(control)>;
        if constexpr (std::is_base_of_v<QLabel, Control> || std::is_base_of_v<QAbstractButton, Control>)
            control->setText(caption);
        return control;
    };
    const int rowHeight = scale.Length(design.listRowHeight);
    const int typed = design.maxTypedLength;
    // In the design's order: the frame before what stands within it, so
    // that it is drawn beneath.
    DriveList = placed(new TDriveList(MountedVolumes(), this), "DriveList");
    FolderList = placed(new TFolderList(rowHeight, this), "FolderList");
    FileList = placed(new TFileList(rowHeight, this), "FileList");
    InfoBevel = placed(MakeBevel(this), "InfoBevel");
    TagExistsLabel = placed(MakeLabel(this), "TagExistsLabel");
    TagExistsValue = placed(MakeValueBox(this), "TagExistsValue");
    VersionLabel = placed(MakeLabel(this), "VersionLabel");
    VersionValue = placed(MakeValueBox(this), "VersionValue");
    SizeLabel = placed(MakeLabel(this), "SizeLabel");
    SizeValue = placed(MakeValueBox(this), "SizeValue");
    TitleLabel = placed(MakeLabel(this), "TitleLabel");
    TitleEdit = placed(new TFieldEdit(typed, this), "TitleEdit");
    ArtistLabel = placed(MakeLabel(this), "ArtistLabel");
    ArtistEdit = placed(new TFieldEdit(typed, this), "ArtistEdit");
    AlbumLabel = placed(MakeLabel(this), "AlbumLabel");
    AlbumEdit = placed(new TFieldEdit(typed, this), "AlbumEdit");
    TrackLabel = placed(MakeLabel(this), "TrackLabel");
    TrackEdit = placed(new TFieldEdit(typed, this), "TrackEdit");
    YearLabel = placed(MakeLabel(this), "YearLabel");
    YearEdit = placed(new TFieldEdit(typed, this), "YearEdit");
    GenreLabel = placed(MakeLabel(this), "GenreLabel");
    GenreEdit = placed(new TFieldEdit(typed, this), "GenreEdit");
    CommentLabel = placed(MakeLabel(this), "CommentLabel");
    CommentEdit = placed(new TFieldEdit(typed, this), "CommentEdit");
    SaveButton = placed(new TPushButton(QString(), this), "SaveButton");
    RemoveButton = placed(new TPushButton(QString(), this), "RemoveButton");
    CloseButton = placed(new TPushButton(QString(), this), "CloseButton");
    IconImage = placed(new QLabel(this), "IconImage");
    // The picture keeps its own size; only its place follows the scale.
    const ControlDesign& logo = ControlNamed("IconImage");
    IconImage->setPixmap(LogoPixmap(logo.width));
    IconImage->resize(logo.width, logo.height);

    FieldEdits = {TitleEdit, ArtistEdit, AlbumEdit, TrackEdit, YearEdit, GenreEdit, CommentEdit};
}

void TMainForm::SetTabOrder()
{
    std::vector<QWidget*> order = {DriveList, FolderList, FileList, TagExistsValue, VersionValue, SizeValue};
    for (const ID3v2::Field& field : ID3v2::kFields)
        order.push_back(FieldEdit(field.slot));
    order.insert(order.end(), {SaveButton, RemoveButton, CloseButton});
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TMainForm::ConnectEvents()
{
    connect(DriveList, &TDriveList::DriveChosen, this, [this](const std::string& folder) {
        if (!FolderList->OpenFolder(folder))
            DriveList->ShowFolder(FolderList->Folder());
    });
    connect(FolderList, &TFolderList::FolderChanged, this, [this](const std::string& folder) {
        DriveList->ShowFolder(folder);
        FileList->SetFolder(folder, FolderList->Contents().files);
    });
    connect(FileList, &TFileList::Change, this, &TMainForm::FileListChange);
    FolderList->SetLeaveCheck([this] {
        // The drive list, too, shows where the window still is while asked.
        DriveList->ShowFolder(FolderList->Folder());
        return MayLeaveEdits();
    });
    connect(SaveButton, &QPushButton::clicked, this, &TMainForm::SaveButtonClick);
    connect(RemoveButton, &QPushButton::clicked, this, &TMainForm::RemoveButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &TMainForm::CloseButtonClick);

    // Close is the window's cancel button: Escape anywhere in the window
    // clicks it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, CloseButton, &QPushButton::click);
}

void TMainForm::CloseButtonClick()
{
    close();
}

void TMainForm::FormCreate()
{
    TagObject = std::make_unique<TID3v2>();
    ClearFields();
}

void TMainForm::OpenPath(const std::string& path)
{
    PathOpener->Open(path);
    CloseButton->setFocus();
}

void TMainForm::FileListChange()
{
    const std::string path = FileList->SelectedPath();
    if (path != ShownPath) {
        // While a question about the shown file's edits is up, the list
        // shows that file: a key pressed meanwhile moves on from its row.
        FileList->SelectQuietly(ShownPath);
        if (!MayLeaveEdits())
            return;
        FileList->SelectQuietly(path);
    }
    ShowFile(path);
}

void TMainForm::ShowFile(const std::string& path)
{
    ClearFields();
    ShownPath = path;
    if (path.empty())
        return;
    if (!TagObject->ReadTag(path)) {
        const ID3v2::Failure& failure = TagObject->LastFailure();
        // Nothing to read is told in a box; a file that is there but cannot
        // be read is shown in the window, so that moving through the list
        // goes on.
        if (failure.kind == ID3v2::FailureKind::kNoSuchFile || failure.kind == ID3v2::FailureKind::kNotRegularFile)
            ShowMessage(this, FileMessage(kMissingSentence, path, ReasonText(failure, path)));
        else
            ShowUnreadable(path);
        return;
    }
    ShowFacts();
    if (!TagObject->Exists() && !TagObject->HasId3v1())
        return;
    // The track shows in decimal, and not at all when there is none.
    for (const ID3v2::Field& field : ID3v2::kFields) {
        ShownTexts[field.slot] = TagObject->Text(field.slot);
        FieldEdit(field.slot)->ShowText(BoxText(ShownTexts[field.slot]));
    }
}

void TMainForm::ShowTagAgain()
{
    if (ShownPath.empty())
        return;
    // What cannot be read now (another program halfway through writing it)
    // shows as such; its next change shows it again. The user's own texts
    // stay in their boxes.
    ClearFacts();
    const bool read = TagObject->ReadTag(ShownPath);
    if (read)
        ShowFacts();
    else
        ShowUnreadable(ShownPath);
    const bool exists = read && (TagObject->Exists() || TagObject->HasId3v1());
    for (const ID3v2::Field& field : ID3v2::kFields) {
        TFieldEdit* box = FieldEdit(field.slot);
        if (box->Edited())
            continue;
        ShownTexts[field.slot] = exists ? TagObject->Text(field.slot) : std::string();
        if (exists)
            box->ShowText(BoxText(ShownTexts[field.slot]));
        else
            box->clear();
    }
}

bool TMainForm::HasEdits() const
{
    return std::any_of(FieldEdits.begin(), FieldEdits.end(), [](const TFieldEdit* box) { return box->Edited(); });
}

TID3v2::ShownTexts TMainForm::ShownForSave() const
{
    TID3v2::ShownTexts shown;
    for (const ID3v2::Field& field : ID3v2::kFields)
        if (!FieldEdit(field.slot)->Edited())
            shown[field.slot] = ShownTexts[field.slot];
    return shown;
}

void TMainForm::ShowFacts()
{
    TagExistsValue->setText(TagObject->Exists() ? QStringLiteral("Yes") : QStringLiteral("No"));
    if (TagObject->HasId3v1()) {
        const QString about =
            TagObject->Exists()
                ? QStringLiteral("The file also ends with an ID3v1 tag, which follows each Save and Remove: a Save "
                                 "writes it anew from the seven fields, a Remove removes it.")
                : QStringLiteral("The fields come from the ID3v1 tag at the end of the file. A Save writes them as "
                                 "an ID3v2.3 tag, and keeps the ID3v1 tag in step.");
        TagExistsValue->setToolTip(about);
        TagExistsValue->setAccessibleDescription(about);
    }
    if (!TagObject->Exists())
        return;
    VersionValue->setText(QStringLiteral("2.") + QString::number(TagObject->Version()));
    SizeValue->setText(QString::number(TagObject->Size()) + QStringLiteral(" bytes"));
}

void TMainForm::ShowUnreadable(const std::string& path)
{
    const QString message = FileMessage(kReadSentence, path, ReasonText(TagObject->LastFailure(), path));
    // "Tag exists" is not known; the widest of the three boxes says why.
    TagExistsValue->setText(QStringLiteral("?"));
    SizeValue->setText(QStringLiteral("Can not read"));
    for (QLineEdit* box : {TagExistsValue, VersionValue, SizeValue}) {
        box->setToolTip(message);
        box->setAccessibleDescription(message);
    }
}

void TMainForm::FormClose()
{
    // A closed window shows no tag, so nothing on disk is followed for it.
    delete DiskFollower;
    DiskFollower = nullptr;
    TagObject.reset();
}

bool TMainForm::SaveFields(const std::string& path)
{
    // The track box's text goes through the whole-number conversion: 1 to
    // 255, or no track.
    for (const ID3v2::Field& field : ID3v2::kFields)
        TagObject->SetText(field.slot, TagText(FieldEdit(field.slot)->FieldText()));
    if (path.empty()) {
        ShowMessage(this, FileMessage(kSaveSentence, path, NoFileChosenText()));
        return false;
    }
    // The user's own write protection: the save keeps it, but asks first.
    if (IsReadOnly(path) &&
        !AskToChangeReadOnly(this, ReadOnlyQuestion("Save the tag anyway?", path), QStringLiteral("Save")))
        return false;
    // A field that another program changed since it was shown is not
    // written over unseen: the save refuses, and the window shows it.
    if (TagObject->WriteTag(path, ShownForSave()))
        return true;
    const ID3v2::Failure failure = TagObject->LastFailure();
    if (failure.kind == ID3v2::FailureKind::kChangedSinceShown) {
        ShowTagAgain();
        ShowMessage(this, FileMessage(kSaveSentence, path, ReasonText(failure, path)));
        return false;
    }
    ShowMessage(this, FileMessage(kSaveSentence, path, ReasonText(failure, path)));
    // The edits stay in the boxes, to be saved again once the cause is
    // mended; the tag information shows the file as it now stands.
    ClearFacts();
    if (TagObject->ReadTag(path))
        ShowFacts();
    else
        ShowUnreadable(path);
    return false;
}

bool TMainForm::MayLeaveEdits()
{
    // A file that has gone (removed, renamed) takes its boxes with it, as
    // one that cannot be read: there is nothing left to save them to.
    if (!HasEdits() || ShownPath.empty() || !FileExists(ShownPath))
        return true;
    const QString question =
        FileMessage("Save the changes to the file: ", ShownPath,
                    QStringLiteral("The boxes hold edits that were not saved; they are lost unless saved."));
    switch (AskToSaveEdits(this, question)) {
    case UnsavedAnswer::Save:
        if (!SaveFields(ShownPath))
            return false;
        break;
    case UnsavedAnswer::Discard:
        break;
    case UnsavedAnswer::Cancel:
        return false;
    }
    // Saved or let go: the window leaves the file, and asks no more.
    ShowFile({});
    return true;
}

void TMainForm::SaveButtonClick()
{
    const std::string path = FileList->SelectedPath();
    // Saved: the boxes show the file as read back.
    if (SaveFields(path))
        ShowFile(path);
}

void TMainForm::RemoveButtonClick()
{
    const std::string path = FileList->SelectedPath();
    if (path.empty()) {
        ShowMessage(this, FileMessage(kRemoveSentence, path, NoFileChosenText()));
        return;
    }
    // Asked only where there is a tag to lose; a file without one, or one
    // that cannot be read, is told why at once by the removal itself.
    if (TagObject->ReadTag(path) && (TagObject->Exists() || TagObject->HasId3v1())) {
        if (IsReadOnly(path) &&
            !AskToChangeReadOnly(this, ReadOnlyQuestion("Remove the tag anyway?", path), QStringLiteral("Remove")))
            return;
        if (!AskToRemove(this, RemoveQuestion(*TagObject) + PathForDisplay(path)))
            return;
    }
    if (!TagObject->RemoveTag(path)) {
        ShowMessage(this, FileMessage(kRemoveSentence, path, ReasonText(TagObject->LastFailure(), path)));
        return;
    }
    ShowFile(path);
}

void TMainForm::ClearFacts()
{
    for (QLineEdit* box : {TagExistsValue, VersionValue, SizeValue}) {
        box->clear();
        box->setToolTip({});
        box->setAccessibleDescription({});
    }
}

void TMainForm::ClearFields()
{
    ClearFacts();
    ShownTexts = {};
    for (const ID3v2::Field& field : ID3v2::kFields)
        FieldEdit(field.slot)->clear();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Close, Escape and the title bar all come here.
    if (!MayLeaveEdits()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}
