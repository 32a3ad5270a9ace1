#include "KivDlcDialog.h"

#include "KivDlcDigest.h"

#include "ControlStyle.h"
#include "LayoutUtil.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include <spdlog/spdlog.h>

namespace {

constexpr int kCardHeight = 108;
constexpr int kFrameHeight = 158;

QString titleFor(int count)
{
    return kivTr("additional-title").arg(count);
}

} // namespace

KivDlcDialog::KivDlcDialog(QWidget *parent)
    : KivDialog(parent, 16, 48, QMargins(20, 12, 16, 12), Qt::AlignLeft)
    , m_viewModel(std::make_shared<KivDlcDialogViewModel>(this))
    , m_list(new QVBoxLayout)
{
    setObjectName(QStringLiteral("KivDlcDialog"));
    setFixedSize(580, 382);
    setTitle(titleFor(0));
    auto *container = new QWidget(this);
    container->setObjectName(QStringLiteral("dlcWidgetContainer"));
    auto *containerLayout = new QVBoxLayout(container);
    containerLayout->setContentsMargins(1, 0, 1, 8);
    contentLayout()->addWidget(container);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    m_list->setAlignment(Qt::AlignTop);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dlcScrollAreaContentWidget"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    content->setStyleSheet(QStringLiteral("#dlcScrollAreaContentWidget{background: #202124;}"));
    content->setLayout(m_list);
    auto *scroll = new QScrollArea(container);
    scroll->setObjectName(QStringLiteral("dlcScrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("#dlcScrollArea{border: none;}"));
    scroll->setWidget(content);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    containerLayout->addWidget(scroll);
    m_viewModel->setup();
}

KivDlcDialog::~KivDlcDialog() = default;

QString dlcRowText(int count)
{
    return count > 0 ? QStringLiteral("DLC (%1)").arg(count) : QStringLiteral("DLC");
}

bool KivDlcDialog::addOfferedDigests(const std::vector<AppDlcEntry> &dlcs)
{
    bool added = false;
    for (const AppDlcEntry &dlc : dlcs) {
        if (dlc.is_show_download == 0) {
            SPDLOG_INFO("No Need Dlc widget: {}-{}", dlc.app_id, dlc.app_content_id);
            continue;
        }
        SPDLOG_INFO("Append Dlc widget: {}-{}", dlc.app_id, dlc.app_content_id);
        added = addDlcDigest(dlc) || added;
    }
    return added;
}

bool KivDlcDialog::addDlcDigest(AppDlcEntry dlc)
{
    if (m_listed.count(dlc.app_content_id))
        return false;
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_listed.insert(dlc.app_content_id);
    auto *card = new KivDlcDigest(dlc, this);
    card->setSeparatorHidden(true);
    m_list->addWidget(card);
    const int count = m_list->count();
    setTitleText(titleFor(count));
    setFixedHeight(std::min(count, 3) * kCardHeight + kFrameHeight);
    if (count > 1) {
        if (auto *previous = qobject_cast<KivDlcDigest *>(m_list->itemAt(count - 2)->widget()))
            previous->setSeparatorHidden(false);
    }
    return true;
}

void KivDlcDialog::clearDigests()
{
    m_listed.clear();
    Util::clearLayout(m_list);
    reject();
}

void KivDlcDialog::raiseDialog()
{
    raise();
}
