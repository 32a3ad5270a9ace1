/*
 * Edits the game's window mode, resolution and graphics levels and writes each change at once
 * through GameRepositoryModel, so closing the dialog cancels nothing. The constructor builds three
 * sections and then loads the stored values, and showDialog loads them again before it opens the
 * hidden dialog. The change signals are connected by then, so loading runs the same slots as a
 * player's choice. Window mode 0 leaves the resolution to the player, while the other two pick it
 * from the primary screen. The presets move the level combos, whose own slots do the writing, and
 * set the render options directly.
 */
#include "GameSettings.h"

#include "ControlStyle.h"
#include "DialogFrame.h"
#include "GameRepositoryModel.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "Monitors.h"
#include "svgbutton/KivBasePushButton.h"
#include "svgbutton/StyledPushButton.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The text is more than a caption: currentResolutionChanged parses the width and height out of it,
// and onWindowModeChanged searches for it by the screen's size. Its form, "1280 X 800" with single
// spaces and a capital X, therefore has to stay. The code is the value that gets stored.
struct Resolution
{
    const char *text;
    int code;
};
const Resolution kResolutions[] = {
    {"1024 X 640", 3},   {"1024 X 768", 1},   {"1152 X 864", 5},   {"1280 X 768", 6},
    {"1280 X 800", 4},   {"1280 X 960", 7},   {"1280 X 1024", 2},  {"1360 X 768", 8},
    {"1366 X 768", 9},   {"1440 X 900", 10},  {"1600 X 900", 11},  {"1600 X 1200", 12},
    {"1680 X 1050", 13}, {"1920 X 1080", 14}, {"1920 X 1200", 15}, {"2560 X 1440", 16},
    {"2560 X 1600", 17}, {"2880 X 1800", 18},
};
// This is a position in kResolutions, counted from 0, and not a code, although the entry there
// also has code 4. Inserting a row before it would change the fallback.
constexpr int kFallbackResolution = 4; // "1280 X 800"

// Each level combo: its label, its debug line and the key it writes.
struct Level
{
    const char *label;
    const char *log;
    // Pointers to member functions let one loop load and connect all the levels, so a row must
    // pair the getter and setter of the same setting.
    int (GameRepositoryModel::*read)() const;
    void (GameRepositoryModel::*write)(int);
};
// The row's position also places its combo in a grid two columns wide: row 2 lands at i / 2 = 1, i
// % 2 = 0, the start of the second line.
const Level kLevels[] = {
    {"地形细节", "terrain detail: ", &GameRepositoryModel::getTerrainDetail,
     &GameRepositoryModel::setTerrainDetail},
    {"可视距离", "view depth: ", &GameRepositoryModel::getObjectRange,
     &GameRepositoryModel::setObjectRange},
    {"模型细节", "model detail: ", &GameRepositoryModel::getObjectDetail,
     &GameRepositoryModel::setObjectDetail},
    {"贴图质量", "texture quality: ", &GameRepositoryModel::getTextureQuality,
     &GameRepositoryModel::setTextureQuality},
};

// The four presets: the level they set, and whether they are the new render pipeline's.
struct Preset
{
    const char *text;
    int level;
    bool newPipeline;
};
// The level is a combo index, where 0 is high and 2 is low. The last two presets share level 0 and
// differ only in the pipeline.
const Preset kPresets[] = {
    {"最低画质", 2, false}, {"中等画质", 1, false}, {"最高画质", 0, false}, {"超高画质", 0, true}};

const char *const kSectionTitleStyle = "font-size: 14px; font-weight:700; color: #f5f5f5";
const char *const kFieldStyle = "font-size: 14px; font-weight:400; color: #f5f5f5";

std::shared_ptr<GameRepositoryModel> files()
{
    return ModelProvider::getModel<GameRepositoryModel>();
}

// The label has no parent yet; the layout it is added to gives it one, and with it an owner.
QLabel *newLabel(const char *text, const char *style, int height)
{
    auto *label = new QLabel(QString::fromUtf8(text));
    label->setStyleSheet(QLatin1String(style));
    label->setFixedHeight(height);
    return label;
}

// A section of the dialog and its column layout.
QVBoxLayout *newSection(QWidget *&section, int spacing)
{
    section = new QWidget;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QLabel *newSeparator()
{
    auto *separator = new QLabel;
    separator->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 12%);"));
    separator->setFixedHeight(1);
    return separator;
}

// The primary screen's size in device pixels; none without a primary screen.
std::optional<QSize> primaryScreenPixels()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    // Qt reports the screen's geometry in scaled units, so the size is taken from the monitor
    // instead. With 150% scaling in effect, a 2560 x 1440 screen would report about 1707 x 960 and
    // match no entry of the list.
    const auto monitor = platform::Monitors::source().monitorFromPoint(screen->geometry().center());
    if (!monitor)
        return std::nullopt;
    return monitor->rect.size();
}

} // namespace

ResolutionWarning::ResolutionWarning(const QString &text, QWidget *parent)
    : TextDialogBase(parent)
{
    setIconTitle(QStringLiteral(":/svg/svg/ic/ic_erro_warning_fill.svg"),
                 kivTr("dialog_title_tips"));
    addConfirmButton(2, kivTr("dialog_confirm"));
    setText(text);
}

GameSettings::GameSettings(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GameSettings"));
    setFixedSize(740, 660);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *outer = new QVBoxLayout(this);
    // The margins leave a visible panel of 640 x 560 inside the 740 x 660 window; the rest stays
    // transparent.
    outer->setContentsMargins(50, 42, 50, 58);
    auto *background = new QWidget(this);
    styleDialogBackground(background, QStringLiteral(" border: 1px solid #464649;"));
    outer->addWidget(background);

    auto *column = new QVBoxLayout(background);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(createTitleBar());
    auto *scroll = new QScrollArea(background);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(
        QStringLiteral("#scrollArea{background:transparent; "
                       "border-bottom-left-radius:8; border-bottom-right-radius:8}"));
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("scrollAreaContent"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    content->setStyleSheet(
        QStringLiteral("#scrollAreaContent{background:transparent;  "
                       "border-bottom-left-radius:8; border-bottom-right-radius:8}"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 8, 24, 32);
    layout->setSpacing(20);
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(createGameModeSection());
    layout->addWidget(newSeparator(), 1);
    layout->addWidget(createGraphicsSection());
    layout->addWidget(newSeparator(), 1);
    layout->addWidget(createPresetsSection());
    scroll->setWidget(content);
    column->addWidget(scroll);
    // Has to come last, as it sets the buttons and combos that the three sections create.
    refreshValues();
}

GameSettings::~GameSettings() = default;

QWidget *GameSettings::createTitleBar()
{
    m_titleBar = new QWidget;
    m_titleBar->setFixedHeight(56);
    auto *row = new QHBoxLayout(m_titleBar);
    row->setSpacing(8);
    row->setContentsMargins(20, 15, 16, 15);
    auto *title = new QLabel(kivTr("game_settings"));
    title->setObjectName(QStringLiteral("dialogTitleLabel"));
    title->setStyleSheet(QStringLiteral(
        "font-size: 18px; font-weight: bold; font-family: \"Microsoft YaHei\", \"Microsoft YaHei "
        "UI\", \"PingFang SC\", \"Hiragino Sans GB\", \"Source Han Sans CN\", sans-serif; "
        "color: #f5f5f5; background: transparent;"));
    row->addWidget(title, 0, Qt::AlignLeft);
    row->addStretch();
    auto *close = new QPushButton;
    close->setObjectName(QStringLiteral("closeButton"));
    // A push button in a dialog is an auto-default one unless told otherwise, and the Enter key
    // could then close the dialog.
    close->setAutoDefault(false);
    close->setDefault(false);
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    return m_titleBar;
}

QComboBox *GameSettings::createComboBox(const QStringList &texts, const QStringList &data)
{
    auto *combo = new QComboBox;
    combo->setFocusPolicy(Qt::NoFocus);
    // A text without matching data gets an empty string, so the level combos can pass no data at
    // all.
    for (int i = 0; i < texts.size(); ++i)
        combo->addItem(texts.at(i), i < data.size() ? data.at(i) : QString());
    combo->setView(new QListView(combo));
    // Fetched after setView, because the flags and the height limit are meant for the window that
    // holds the new list view.
    QWidget *popup = combo->view()->window();
    popup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    popup->setMaximumHeight(196);
    popup->setAttribute(Qt::WA_TranslucentBackground);
    combo->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return combo;
}

QWidget *GameSettings::createGameModeSection()
{
    QWidget *section = nullptr;
    QVBoxLayout *layout = newSection(section, 0);
    // The ids 0, 1 and 2 given to the buttons are the very values stored as the window mode. The
    // group is exclusive, so checking one button unchecks the others.
    m_windowModes = new QButtonGroup(this);
    const auto radio = [this](const char *text, int id) {
        auto *button = new QRadioButton(QString::fromUtf8(text));
        button->setStyleSheet(QLatin1String(kFieldStyle));
        m_windowModes->addButton(button, id);
        return button;
    };
    layout->addWidget(newLabel("游戏模式", kSectionTitleStyle, 22));
    layout->addSpacing(20);
    layout->addWidget(radio("窗口模式", 0));
    layout->addSpacing(20);
    layout->addWidget(newLabel("屏幕分辨率", kFieldStyle, 22));
    layout->addSpacing(12);
    QStringList texts;
    QStringList codes;
    for (const Resolution &resolution : kResolutions) {
        texts << QLatin1String(resolution.text);
        codes << QString::number(resolution.code);
    }
    m_resolutions = createComboBox(texts, codes);
    m_resolutions->setFixedWidth(180);
    // Connected only after the combo is filled: the first item added to an empty combo becomes
    // current and emits this signal, which would overwrite the stored resolution with the first
    // entry.
    connect(m_resolutions, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &GameSettings::currentResolutionChanged);
    layout->addWidget(m_resolutions);
    layout->addSpacing(20);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(radio("全屏模式", 1));
    row->addSpacing(20);
    row->addWidget(radio("窗口最大化", 2));
    row->addStretch();
    layout->addLayout(row);
    layout->addSpacing(20);
    auto *note
        = newLabel("在全屏或窗口最大化模式下，无法手动选择分辨率，系统会自动匹配为最佳分辨率",
                   "font-size: 12px; color: #80ffffff", 18);
    layout->addWidget(note);
    connect(m_windowModes, qOverload<QAbstractButton *, bool>(&QButtonGroup::buttonToggled), this,
            &GameSettings::onWindowModeChanged);
    return section;
}

QWidget *GameSettings::createGraphicsSection()
{
    QWidget *section = nullptr;
    QVBoxLayout *layout = newSection(section, 20);
    layout->addWidget(newLabel("图型效果", kSectionTitleStyle, 22));
    auto *grid = new QGridLayout;
    grid->setAlignment(Qt::AlignLeft);
    grid->setSpacing(20);
    // The order fixes what is stored, since the index itself is written: high is 0, medium 1, low
    // 2.
    const QStringList levels{QStringLiteral("高"), QStringLiteral("中"), QStringLiteral("低")};
    for (int i = 0; i < 4; ++i) {
        auto *cell = new QVBoxLayout;
        cell->setContentsMargins(0, 0, 0, 0);
        cell->setSpacing(12);
        cell->addWidget(newLabel(kLevels[i].label, kFieldStyle, 22));
        m_levels[i] = createComboBox(levels, {});
        m_levels[i]->setFixedWidth(150);
        // The index i is captured by value, so each combo keeps its own row of kLevels after the
        // loop has moved on.
        connect(m_levels[i], qOverload<int>(&QComboBox::currentIndexChanged), this, [i](int index) {
            qDebug().noquote() << kLevels[i].log << index;
            ((*files()).*kLevels[i].write)(index);
        });
        cell->addWidget(m_levels[i]);
        grid->addLayout(cell, i / 2, i % 2);
    }
    layout->addLayout(grid);
    return section;
}

QWidget *GameSettings::createPresetsSection()
{
    QWidget *section = nullptr;
    QVBoxLayout *layout = newSection(section, 20);
    layout->addWidget(newLabel("系统根据你的硬件自动调节最佳兼容模式，推荐使用",
                               "font-size: 12px; color: #E5454D", 18));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    for (int i = 0; i < 4; ++i) {
        KivBasePushButton *button = createStyledPushButton(0, 14, 1);
        button->setText(QString::fromUtf8(kPresets[i].text));
        m_presets[i] = button;
        connect(button, &QPushButton::clicked, this, [this, i] {
            // Moving a combo emits its change signal, and the slot connected in
            // createGraphicsSection stores the level. A combo that already shows the level emits
            // nothing. This works on disabled combos too, so a locked set still follows the
            // preset.
            for (QComboBox *combo : m_levels)
                combo->setCurrentIndex(kPresets[i].level);
            if (kPresets[i].newPipeline) {
                const auto repository = files();
                repository->setUseNewRenderPipeline(true);
                repository->setAntiAliasing(0);
                repository->setTexFilterType(0);
            } else {
                applyPresetRenderOptions();
            }
            // The preset of the new pipeline locks the levels, and choosing another one unlocks
            // them. refreshValues derives the same lock from the stored flag.
            for (QComboBox *combo : m_levels)
                combo->setEnabled(!kPresets[i].newPipeline);
        });
        row->addWidget(button);
    }
    row->addStretch();
    layout->addLayout(row);
    return section;
}

// Switches the new pipeline off and fills in the two render options only if the pipeline key was
// never stored; otherwise they keep their values.
void GameSettings::applyPresetRenderOptions()
{
    const auto repository = files();
    // Has to be read before the next line, whose write creates the key and would make the answer
    // true every time.
    const bool hadKey = repository->hasUseNewRenderPipeline();
    repository->setUseNewRenderPipeline(false);
    if (!hadKey) {
        repository->setAntiAliasing(2);
        repository->setTexFilterType(1);
    }
}

void GameSettings::selectStoredResolution()
{
    // The codes are kept in the combo as strings, so the stored number is converted before the
    // search. An unknown code gives -1, which clears the selection, and currentResolutionChanged
    // ignores that index.
    m_resolutions->setCurrentIndex(
        m_resolutions->findData(QString::number(files()->getResolution())));
}

// Loads the stored values into the widgets. Fullscreen wins over the window mode: with it set,
// button 1 is checked whatever getWindowMode returns.
void GameSettings::refreshValues()
{
    const auto repository = files();
    // A stored maximised mode shows as itself: checking window mode would write it away.
    const int mode = repository->getFullscreen() ? 1 : repository->getWindowMode() == 2 ? 2 : 0;
    // Checking a button that was unchecked runs onWindowModeChanged, which may store another
    // resolution in modes 1 and 2. The stored resolution is therefore selected after this line,
    // not before it.
    m_windowModes->button(mode)->setChecked(true);
    selectStoredResolution();
    for (int i = 0; i < 4; ++i)
        m_levels[i]->setCurrentIndex(((*repository).*kLevels[i].read)());
    const bool locked = repository->getUseNewRenderPipeline();
    for (QComboBox *combo : m_levels)
        combo->setEnabled(!locked);
}

void GameSettings::onWindowModeChanged(QAbstractButton *button, bool checked)
{
    // A change of mode calls this twice, for the button that goes off and for the one that goes
    // on; only the second counts.
    if (!checked)
        return;
    const int id = m_windowModes->id(button);
    // Disabling the combo stops the player, not the code: setCurrentIndex below still works and
    // still reaches currentResolutionChanged, which stores the choice.
    m_resolutions->setEnabled(id == 0);
    files()->setWindowMode(id);
    // Window mode chooses no resolution of its own, so the one selected last stays.
    if (id == 0)
        return;
    const std::optional<QSize> screen = primaryScreenPixels();
    // A 1920 x 1080 screen looks for "1920 X 1080" and finds index 13. A 3440 x 1440 screen has no
    // entry, so -1 leads to the fallback "1280 X 800", as does an unknown screen.
    const int index = screen ? m_resolutions->findText(
                          QStringLiteral("%1 X %2").arg(screen->width()).arg(screen->height()))
                             : -1;
    m_resolutions->setCurrentIndex(index >= 0 ? index : kFallbackResolution);
}

void GameSettings::currentResolutionChanged()
{
    // An index of -1 means nothing is selected, so there is nothing to store.
    if (m_resolutions->currentIndex() < 0)
        return;
    // "1920 X 1080" splits into "1920 " and " 1080", and trimming the parts gives 1920 and 1080.
    const QStringList parts
        = m_resolutions->currentText().split(QLatin1Char('X'), Qt::SkipEmptyParts);
    const int width = parts.value(0).trimmed().toInt();
    const int height = parts.value(1).trimmed().toInt();
    // Only window mode has to fit the desktop. In the other modes button 0 is already unchecked
    // when their resolution is set, so no warning appears.
    if (m_windowModes->button(0)->isChecked() && !checkResolutionFits(width, height)) {
        // Putting the old entry back would emit the change signal and enter this slot again; the
        // blocker holds it off until the return.
        const QSignalBlocker quiet(m_resolutions);
        selectStoredResolution();
        return;
    }
    // The size and the code describe the same choice and are written together, so that the stored
    // pair agrees.
    const auto repository = files();
    repository->setWidthHeight(QSize(width, height));
    const int code = m_resolutions->currentData().toString().toInt();
    repository->setResolution(code);
    qDebug().noquote() << "resolution: " << code;
}

bool GameSettings::checkResolutionFits(int width, int height)
{
    const std::optional<QSize> screen = primaryScreenPixels();
    // Both dimensions have to fit, and an equal size does. On a 1680 x 1050 screen "1680 X 1050"
    // passes, while "1600 X 1200" fails because 1200 exceeds 1050. With no known screen, every
    // resolution is accepted.
    if (!screen || (screen->width() >= width && screen->height() >= height))
        return true;
    // Created at the first refusal and reused later; as a child of this dialog it is deleted with
    // it.
    if (!m_warning) {
        m_warning = new ResolutionWarning(
            QStringLiteral("窗口模式下，游戏分辨率不能大于当前桌面分辨率，请重新选择"), this);
    }
    m_warning->setWindowModality(Qt::WindowModal);
    // open() returns at once, so the caller restores the old resolution while the warning is still
    // on screen.
    m_warning->open();
    return false;
}

void GameSettings::showDialog()
{
    // A dialog already open is only brought to the front; its values are not loaded again and it
    // stays where the player moved it.
    if (isVisible()) {
        raise();
        return;
    }
    if (MainWindow *window = getMainWindow()) {
        // Centres the dialog over the main window's content: for content of 1280 x 720 at (100,
        // 50) it goes to x = 100 + 270 = 370 and y = 50 + 30 = 80. Without a main window the
        // position is left alone.
        const QRect rect = window->contentGeometry();
        move(rect.x() + (rect.width() - width()) / 2, rect.top() + (rect.height() - height()) / 2);
    }
    refreshValues();
    setWindowModality(Qt::WindowModal);
    open();
}

void GameSettings::mousePressEvent(QMouseEvent *event)
{
    // The frameless window has no system title bar, so dragging is done by hand. The bar's
    // rectangle is mapped to global coordinates to compare with the global mouse position, and
    // only a left press inside it starts a drag.
    const QRect bar(m_titleBar->mapToGlobal(QPoint(0, 0)), m_titleBar->size());
    if (event->button() == Qt::LeftButton && bar.contains(event->globalPos())) {
        m_dragging = true;
        m_dragPosition = event->globalPos();
    }
    QDialog::mousePressEvent(event);
}

void GameSettings::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        // Moves the window by the distance since the last event, then remembers the new point.
        // Going from x = 500 to 512 shifts it by 12; without the update, the next event would add
        // those 12 again.
        move(pos() + event->globalPos() - m_dragPosition);
        m_dragPosition = event->globalPos();
    }
    QDialog::mouseMoveEvent(event);
}

void GameSettings::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing another button during a drag does not end it.
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}
