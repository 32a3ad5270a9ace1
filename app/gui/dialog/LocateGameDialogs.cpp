#include "LocateGameDialogs.h"

#include "ControlStyle.h"
#include "GameRepositionModel.h"
#include "KivLottieLabel.h"
#include "KivSvgWidget.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

#include <QVBoxLayout>

namespace {

constexpr char kCheckIcon[] = ":/svg/svg/ic/ic_check_circle.svg";

// One icon-and-text row in a column of its own, added to `body`.
void addIconRow(QVBoxLayout *body, QWidget *icon, const QString &text, QWidget *parent)
{
    auto *row = newHBoxLayout();
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(icon);
    row->addSpacerItem(new QSpacerItem(10, 1, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("locateGameText"));
    label->setStyleSheet(QStringLiteral("font-size:14px; background:transparent; border:none; "
                                        "color:rgba(255, 255, 255, 90%);"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(label);
    auto *column = newVBoxLayout();
    column->addLayout(row);
    body->addLayout(column);
}

} // namespace

FindingGameDialog::FindingGameDialog(QWidget *parent)
    : MessageDialogBase(parent, true, false)
{
    setTitle(kivTr("find_games"));
    auto *search = new KivLottieLabel(QSize(32, 32), panel());
    search->setObjectName(QStringLiteral("findingSpinner"));
    search->setFixedSize(32, 32);
    search->setScaledContents(true);
    search->setLottieFile(QStringLiteral(":/lottie/lottie/search.json"));
    addIconRow(bodyLayout(), search, kivTr("find_local_games"), panel());
    bodyLayout()->addSpacerItem(new QSpacerItem(1, 32, QSizePolicy::Minimum, QSizePolicy::Fixed));
    setContentWidth(400);
    setContentHeight(120);

    connect(this, &QDialog::finished, this, &FindingGameDialog::onFinish);
    if (const auto reposition = ModelProvider::getModel<GameRepositionModel>())
        connect(reposition.get(), &GameRepositionModel::sigFindFileNameFinish, this,
                &QObject::deleteLater);
}

FindingGameDialog::~FindingGameDialog() = default;

void FindingGameDialog::onFinish(int)
{
    deleteLater();
}

FindGameSuccessDialog::FindGameSuccessDialog(int gameId, QWidget *parent)
    : MessageDialogBase(parent, true, true)
    , m_gameId(gameId)
{
    setTitle(kivTr("find_games"));
    KivSvgWidget *check = newSvgWidget(QString::fromLatin1(kCheckIcon));
    check->setFixedSize(20, 20);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const QString name = games ? QString::fromStdString(games->getGameDisplayName(gameId))
                               : QString();
    addIconRow(bodyLayout(), check, kivTr("following_game_found").arg(name), panel());
    setContentWidth(468);
    addConfirmButton(2, kivTr("link_games"));
    connect(this, &QDialog::finished, this, &FindGameSuccessDialog::onFinish);
}

FindGameSuccessDialog::~FindGameSuccessDialog() = default;

void FindGameSuccessDialog::onFinish(int)
{
    deleteLater();
}

FindGameFailureDialog::FindGameFailureDialog(QWidget *parent, QString text)
    : TextDialogBase(parent, true)
    , m_text(std::move(text))
{
    setIconTitle(QStringLiteral(":/svg/svg/ic/ic_erro_warning_fill.svg"),
                 kivTr("dialog_title_tips"));
    setText(m_text);
    addConfirmButton(2, kivTr("select_directory"));
    addCancelButton(0, kivTr("cancel"));
    connect(this, &QDialog::finished, this, &FindGameFailureDialog::onFinish);
}

FindGameFailureDialog::~FindGameFailureDialog() = default;

void FindGameFailureDialog::onFinish(int)
{
    deleteLater();
}

AssociateGameSuccessDialog::AssociateGameSuccessDialog(QWidget *parent)
    : TextDialogBase(parent, true)
{
    setIconTitle(QString::fromLatin1(kCheckIcon), kivTr("linked_successfully"));
    setText(kivTr("game_linked_successfully"));
    addConfirmButton(2, kivTr("ok"));
    connect(this, &QDialog::finished, this, &AssociateGameSuccessDialog::onFinish);
}

AssociateGameSuccessDialog::~AssociateGameSuccessDialog() = default;

void AssociateGameSuccessDialog::onFinish(int)
{
    deleteLater();
}
