// The check page's list: a row and a description per configured item, and how both follow the
// runs through refreshStatus.
#include "NetworkCheckDialog.h"

#include "KivLottieLabel.h"
#include "KivSvgWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QString networkCheckLabelStyle(int fontSize, int weight, double alpha);

namespace {

// The icon starts without a parent; it gets one when its row joins the list's layout, and the list
// then owns and deletes it.
KivSvgWidget *svgIcon(const char *path, QSize size)
{
    auto *icon = new KivSvgWidget(nullptr, {});
    icon->load(QString::fromLatin1(path));
    icon->setFixedSize(size);
    return icon;
}

template <typename Widget>
void setShown(const QMap<std::string, Widget *> &map, const std::string &key, bool shown)
{
    // value() gives null for a key without an entry, so a signal about an unlisted item changes
    // nothing here and adds nothing to the map.
    if (Widget *widget = map.value(key))
        widget->setVisible(shown);
}

} // namespace

// Needs m_viewModel to be set, as the rows come from its configuration. Each call connects further
// refreshStatus handlers to the dialog.
QWidget *KivNetWorkCheckDialog::buildCheckList()
{
    auto *list = new QWidget(this);
    // The # selector of the sheet matches this name, which keeps the border and background off the
    // labels inside.
    list->setObjectName(QStringLiteral("scrollAreaWidget"));
    list->setStyleSheet(QStringLiteral("#scrollAreaWidget{background-color:rgba(50, 51, 57, 1);"
                                       "border-radius: 1px; border:1px solid #323339;}"));
    auto *layout = new QVBoxLayout(list);
    layout->setAlignment(Qt::AlignTop);
    layout->setSpacing(0);
    layout->setContentsMargins(16, 13, 16, 0);
    for (const NetworkProbStep &step : m_viewModel->probeConfig().config) {
        layout->addLayout(buildCheckRow(step.step_key, QString::fromStdString(step.step_title)));
        layout->addSpacing(10);
        auto *desc = new QLabel(QString::fromStdString(step.init_tip));
        desc->setStyleSheet(networkCheckLabelStyle(14, 400, 0.5));
        desc->setWordWrap(true);
        // Even a tip without tags is read as rich text, so links work, and a < or & in a tip
        // counts as markup.
        desc->setTextFormat(Qt::RichText);
        // The lambda keeps its own copy of the key, so a later click does not depend on the
        // configuration entry.
        const std::string key = step.step_key;
        connect(desc, &QLabel::linkActivated, this,
                [this, key](const QString &link) { openGuideForLink(key, link); });
        // insert replaces the entry of an equal key: if rows 3 and 5 share one, row 5's label gets
        // the run's texts and row 3 keeps its first tip.
        m_descLabels.insert(key, desc);
        layout->addWidget(desc, 0, Qt::AlignTop);
        layout->addSpacing(20);
    }
    connect(this, &KivNetWorkCheckDialog::refreshStatus, this,
            [this](const std::string &key, CurrentType type, const std::string &) {
                // Stays empty for a key other than these three, and an empty text leaves the label
                // as it is.
                QString text;
                if (key == netcheck::kGatewayDns)
                    text = m_viewModel->gatewayDnsText(type);
                else if (key == netcheck::kSystemHosts)
                    text = m_viewModel->hostsText(type);
                else if (key == netcheck::kSystemPorts)
                    text = m_viewModel->portsText(type);
                if (QLabel *label = m_descLabels.value(key); label && !text.isEmpty())
                    label->setText(text);
            });
    return list;
}

QLayout *KivNetWorkCheckDialog::buildCheckRow(const std::string &key, const QString &title)
{
    auto *row = new QHBoxLayout;
    row->setAlignment(Qt::AlignLeft);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(svgIcon(":/svg/svg/networkcheck/ic_point.svg", {4, 4}), 0, Qt::AlignLeft);
    row->addSpacing(6);
    auto *titleLabel = new QLabel(title);
    titleLabel->setStyleSheet(networkCheckLabelStyle(14, 400, 1));
    row->addWidget(titleLabel, 0, Qt::AlignLeft);
    row->addSpacing(6);
    auto *loading = new KivLottieLabel(QSize(16, 16));
    loading->setScaledContents(true);
    loading->setLottieFile(QStringLiteral(":/lottie/lottie/loading.json"));
    loading->setFixedSize(16, 16);
    // An explicit hide outlasts the showing of the dialog, which would otherwise show this child
    // along with it.
    loading->hide();
    row->addWidget(loading, 0, Qt::AlignLeft | Qt::AlignTop);
    QWidget *pass = svgIcon(":/svg/svg/networkcheck/ic_check_normal.svg", {36, 22});
    pass->hide();
    row->addWidget(pass, 0, Qt::AlignLeft | Qt::AlignTop);
    m_passIcons.insert(key, pass);
    QWidget *error = svgIcon(":/svg/svg/networkcheck/ic_check_error.svg", {36, 22});
    error->hide();
    row->addWidget(error, 0, Qt::AlignLeft | Qt::AlignTop);
    m_errorIcons.insert(key, error);

    // The row's own widgets are captured because the icon maps hold just the last row of a
    // repeated key. Checking therefore resets this row whichever key is signalled.
    connect(this, &KivNetWorkCheckDialog::refreshStatus, loading,
            [this, loading, pass, error](const std::string &signalled, CurrentType type,
                                         const std::string &) {
                if (type == CurrentType::Checking) {
                    loading->show();
                    pass->hide();
                    error->hide();
                    return;
                }
                loading->hide();
                // The icons change when the signal and the view model agree. Success for an item
                // not passed, or Fail for a passed one, leaves both as they stand.
                const bool passed = m_viewModel->isItemPassed(signalled);
                if (type == CurrentType::Success && passed) {
                    setShown(m_errorIcons, signalled, false);
                    setShown(m_passIcons, signalled, true);
                } else if (type == CurrentType::Fail && !passed) {
                    setShown(m_errorIcons, signalled, true);
                    setShown(m_passIcons, signalled, false);
                }
            });
    return row;
}
