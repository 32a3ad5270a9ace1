#include "OuterAccountTip.h"

#include "ControlStyle.h"
#include "FloatFrame.h"
#include "KivLottieLabel.h"
#include "ModelProvider.h"
#include "UserSessionModel.h"
#include "svgbutton/KivBasePushButton.h"
#include "svgbutton/StyledPushButton.h"

#include <QAbstractTextDocumentLayout>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedLayout>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

namespace {

constexpr int kTextWidth = 286;

QLabel *newImage(const QString &path, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(size, size);
    label->setPixmap(
        QPixmap(path).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return label;
}

// A read-only centred text as tall as its laid-out lines (14 px, line height 20).
QTextEdit *newTextBlock(const QString &text, QWidget *parent)
{
    auto *edit = new QTextEdit(parent);
    edit->setReadOnly(true);
    edit->setTextInteractionFlags(Qt::NoTextInteraction);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font = edit->font();
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    edit->setFont(font);
    edit->document()->setDefaultFont(font);
    edit->document()->setDocumentMargin(0);
    edit->document()->setTextWidth(kTextWidth);
    edit->setPlainText(text);
    QTextCursor cursor(edit->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(20, QTextBlockFormat::FixedHeight);
    format.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(format);
    edit->setStyleSheet(QStringLiteral("color:#f5f5f5; border:none; background: transparent"));
    edit->setFixedWidth(kTextWidth);
    edit->setFixedHeight(int(edit->document()->documentLayout()->documentSize().height()));
    return edit;
}

} // namespace

OuterAccountTipViewModel::OuterAccountTipViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
}

OuterAccountTipViewModel::~OuterAccountTipViewModel() = default;

void OuterAccountTipViewModel::setup()
{
    if (const auto session = ModelProvider::getModel<UserSessionModel>())
        connect(session.get(), &UserSessionModel::sigOuterLoginAck, this,
                &OuterAccountTipViewModel::onOuterLoginAck);
}

void OuterAccountTipViewModel::onOuterLoginAck(QString state, QString code)
{
    if (m_delegate->isTipHidden())
        return;
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (!session)
        return;
    const std::string expected = session->loginState();
    if (state.isEmpty() || state.toStdString() != expected) {
        SPDLOG_WARN("outer sign-in answer ignored: its state is not the one of this sign-in");
        return;
    }
    m_delegate->showWaiting();
    UserSession::Login::Req request;
    request.code = code.toStdString();
    request.state = expected;
    request.loginType = "0";
    request.createGuestConfirmCode = "0";
    session->login(request, [weak = weak_from_this()](ModelResult result, LoginData) {
        const auto self = weak.lock();
        if (!self)
            return;
        if (result.code == 1000) {
            if (const auto session = ModelProvider::getModel<UserSessionModel>())
                emit session->sigLoginFailed(QString::fromStdString(result.msg));
        }
        self->m_delegate->finish();
    });
}

OuterAccountTip::OuterAccountTip(QWidget *parent)
    : KivFloatWidget(parent)
    , m_viewModel(std::make_shared<OuterAccountTipViewModel>(this))
{
    QWidget *card = buildDimmedFloat(this, contentLayout(), {"loginContainer", "#202124", 350, 0});
    m_pages = new QStackedLayout(card);
    m_pages->setContentsMargins(0, 0, 0, 0);

    // The prompt page.
    auto *prompt = new QWidget(card);
    m_promptLayout = new QVBoxLayout(prompt);
    m_promptLayout->setContentsMargins(0, 0, 0, 0);
    m_promptLayout->setSpacing(0);
    addCloseRow(m_promptLayout, prompt);
    auto *block = new QVBoxLayout;
    block->setSpacing(24);
    block->setContentsMargins(32, 24, 32, 0);
    auto *icons = new QHBoxLayout;
    icons->setSpacing(24);
    icons->setContentsMargins(0, 0, 0, 0);
    icons->setAlignment(Qt::AlignHCenter);
    icons->addWidget(newImage(QStringLiteral(":/svg/logo/svg/logo/quaylight_launch_logo.svg"), 48, prompt),
                     0, Qt::AlignVCenter);
    icons->addWidget(newImage(QStringLiteral(":/svg/common/svg/common/solid_arrow_right.svg"), 16, prompt),
                     0, Qt::AlignVCenter);
    icons->addWidget(newImage(QStringLiteral(":/svg/binding/svg/bindgame/ic_browser.svg"), 48, prompt),
                     0, Qt::AlignVCenter);
    block->addLayout(icons);
    block->addWidget(newTextBlock(kivTr("outer-account-login-content"), prompt), 0, Qt::AlignHCenter);
    m_promptLayout->addLayout(block);
    auto *buttons = new QWidget(prompt);
    auto *buttonsLayout = new QVBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 32, 0, 32);
    buttonsLayout->setSpacing(12);
    buttonsLayout->setAlignment(Qt::AlignCenter);
    KivBasePushButton *cancel = createStyledPushButton(0, 16, 0);
    cancel->setFixedWidth(kTextWidth);
    cancel->setText(kivTr("cancel"));
    connect(cancel, &QPushButton::clicked, this, &OuterAccountTip::reject);
    buttonsLayout->addWidget(cancel, 0, Qt::AlignHCenter);
    m_promptLayout->addWidget(buttons);
    m_pages->addWidget(prompt);

    // The waiting page.
    auto *waiting = new QWidget(card);
    m_waitingLayout = new QVBoxLayout(waiting);
    m_waitingLayout->setContentsMargins(0, 0, 0, 0);
    m_waitingLayout->setSpacing(12);
    m_waitingLayout->setAlignment(Qt::AlignTop);
    addCloseRow(m_waitingLayout, waiting);
    auto *logo = new QLabel(waiting);
    logo->setFixedSize(72, 72);
    logo->setMargin(12);
    logo->setPixmap(QPixmap(QStringLiteral(":/svg/logo/svg/logo/quaylight_launch_logo.svg"))
                        .scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_waitingLayout->addWidget(logo, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_waitingLayout->addSpacing(12);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_waiting = new KivLottieLabel(QSize(24, 24), waiting);
    m_waiting->setFixedSize(24, 24);
    m_waiting->setLottieFile(QStringLiteral(":/lottie/lottie/loading.json"));
    m_waiting->stop();
    column->addWidget(m_waiting, 0, Qt::AlignHCenter);
    column->addWidget(newTextBlock(kivTr("Preparing the Quaylight Launcher"), waiting), 0,
                      Qt::AlignHCenter);
    column->addStretch();
    m_waitingLayout->addLayout(column);
    m_pages->addWidget(waiting);

    m_viewModel->setup();
}

OuterAccountTip::~OuterAccountTip()
{
    qDebug("~OuterAccountTip");
}

void OuterAccountTip::addCloseRow(QVBoxLayout *page, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 2, 8, 2);
    QPushButton *close = newFloatCloseButton(parent);
    row->addWidget(close, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(close, &QPushButton::clicked, this, &OuterAccountTip::finish);
    page->addLayout(row);
}

bool OuterAccountTip::isTipHidden()
{
    return isHidden();
}

void OuterAccountTip::finish()
{
    m_waiting->stop();
    m_pages->setCurrentIndex(0);
    reject();
}

void OuterAccountTip::showWaiting()
{
    m_waiting->start();
    m_pages->setCurrentIndex(1);
}
