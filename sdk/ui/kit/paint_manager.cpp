#include "paint_manager.h"

#include "controls.h"
#include "skin_source.h"
#include "text_translator.h"
#include "timer_source.h"
#include "window.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>
#include <QXmlStreamReader>
#include <QtWidgets/qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace Tolv_DuiLib {
namespace {

struct ImageDescriptor
{
    QString file;
    QRect source;
    QRect dest;
    QMargins corner;
    int fade = 255;
    bool nearest = false;
};

ImageDescriptor ParseDescriptor(const QString &text)
{
    ImageDescriptor descriptor;
    if (!text.contains(QLatin1Char('='))) {
        descriptor.file = text.trimmed();
        return descriptor;
    }
    int i = 0;
    while (i < text.size()) {
        const int eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed();
        const int open = eq + 1;
        if (open >= text.size()
            || (text[open] != QLatin1Char('\'') && text[open] != QLatin1Char('"')))
            break;
        const int close = text.indexOf(text[open], open + 1);
        if (close < 0)
            break;
        const QString value = text.mid(open + 1, close - open - 1);
        if (key == QLatin1String("file"))
            descriptor.file = value;
        else if (key == QLatin1String("source"))
            descriptor.source = ParseRect(value);
        else if (key == QLatin1String("dest"))
            descriptor.dest = ParseRect(value);
        else if (key == QLatin1String("corner"))
            descriptor.corner = ParseMargins(value);
        else if (key == QLatin1String("fade"))
            descriptor.fade = value.toInt();
        else if (key == QLatin1String("interpolation"))
            descriptor.nearest
                = value.compare(QLatin1String("NearestNeighbor"), Qt::CaseInsensitive) == 0;
        i = close + 1;
    }
    return descriptor;
}

std::uint64_t Now()
{
    return std::uint64_t(QDateTime::currentMSecsSinceEpoch());
}

// Every manager that lives, in the order they were made (GUI thread only). Never destroyed: a
// window that an object of static storage holds may go at the process's exit, after this list
// would have.
std::vector<CPaintManagerUI *> &LiveManagers()
{
    static auto *const managers = new std::vector<CPaintManagerUI *>;
    return *managers;
}

} // namespace

CPaintManagerUI::CPaintManagerUI()
    : m_alive(std::make_shared<bool>(true))
{
    LiveManagers().push_back(this);
}

CPaintManagerUI::~CPaintManagerUI()
{
    std::vector<CPaintManagerUI *> &managers = LiveManagers();
    managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
    *m_alive = false;
    if (m_window && m_window->GetPaintManager() == this)
        m_window->SetPaintManager(nullptr);
    CControlUI *root = m_root;
    m_root = nullptr;
    delete root;
}

void CPaintManagerUI::Init(CWindowWnd *window)
{
    m_window = window;
    if (window)
        window->SetPaintManager(this);
    LoadValues(QLatin1String(kSharedValuesFile));
}

QWidget *CPaintManagerUI::GetPaintWindow() const
{
    return m_window ? m_window->GetWidget() : nullptr;
}

bool CPaintManagerUI::AttachDialog(CControlUI *root)
{
    if (!root)
        return false;
    if (m_root && m_root != root)
        delete m_root;
    m_focus = m_hot = m_pressed = nullptr;
    m_root = root;
    InitControls(root);
    NeedUpdate();
    LayoutIfNeeded();
    return true;
}

void CPaintManagerUI::InitControls(CControlUI *control, CControlUI *parent)
{
    control->SetManager(this, parent ? parent : control->GetParent(), false);
    control->FindControl(
        [](CControlUI *c) {
            c->DoInit();
            c->OnInit(c);
            return false;
        },
        UIFIND_ALL);
}

void CPaintManagerUI::ReapObjects(CControlUI *control)
{
    if (m_focus == control)
        m_focus = nullptr;
    if (m_hot == control)
        m_hot = nullptr;
    if (m_pressed == control)
        m_pressed = nullptr;
    KillTimer(control);
    for (auto &group : m_optionGroups)
        group.erase(std::remove(group.begin(), group.end(), control), group.end());
    if (m_root == control)
        m_root = nullptr;
}

CControlUI *CPaintManagerUI::FindControl(const QString &name) const
{
    return m_root ? FindSubControlByName(m_root, name) : nullptr;
}

CControlUI *CPaintManagerUI::FindControl(QPoint pt) const
{
    const_cast<CPaintManagerUI *>(this)->LayoutIfNeeded();
    return m_root ? FindSubControlByPoint(m_root, pt) : nullptr;
}

CControlUI *CPaintManagerUI::FindSubControlByName(CControlUI *parent, const QString &name) const
{
    if (!parent || name.isEmpty())
        return nullptr;
    return parent->FindControl([&name](CControlUI *c) { return c->GetName() == name; }, UIFIND_ALL);
}

CControlUI *CPaintManagerUI::FindSubControlByPoint(CControlUI *parent, QPoint pt) const
{
    if (!parent)
        return nullptr;
    return parent->FindControl([pt](CControlUI *c) { return c->GetPos().contains(pt); },
                               UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

CControlUI *CPaintManagerUI::FindSubControlByClass(CControlUI *parent, const QString &className,
                                                   int index) const
{
    if (!parent)
        return nullptr;
    int seen = 0;
    return parent->FindControl(
        [&](CControlUI *c) { return c->IsClass(className) && seen++ == index; }, UIFIND_ALL);
}

void CPaintManagerUI::SetFocus(CControlUI *control)
{
    if (control == m_focus)
        return;
    if (CControlUI *old = m_focus) {
        m_focus = nullptr;
        TEventUI event;
        event.Type = UIEVENT_KILLFOCUS;
        event.pSender = old;
        event.dwTimestamp = Now();
        old->DoEvent(event);
        if (m_focus == nullptr)
            SendNotify(old, QStringLiteral("killfocus"));
    }
    if (control && control->GetManager() == this && control->IsVisible() && control->IsEnabled()) {
        m_focus = control;
        SendNotify(control, QStringLiteral("setfocus"));
        if (m_focus != control)
            return;
        TEventUI event;
        event.Type = UIEVENT_SETFOCUS;
        event.pSender = control;
        event.dwTimestamp = Now();
        control->DoEvent(event);
    }
}

bool CPaintManagerUI::SetNextTabControl(bool forward)
{
    if (!m_root)
        return false;
    std::vector<CControlUI *> order;
    m_root->FindControl(
        [&order](CControlUI *c) {
            if (c->IsKeyboardEnabled() && c->IsEnabled()
                && !c->IsKindOf(QStringLiteral("Container"))
                && !c->IsClass(QStringLiteral("LabelUI")) && !c->IsClass(QStringLiteral("TextUI"))
                && !c->IsClass(QStringLiteral("ControlUI")))
                order.push_back(c);
            return false;
        },
        UIFIND_VISIBLE | UIFIND_ENABLED);
    if (order.empty())
        return false;
    const auto at = std::find(order.begin(), order.end(), m_focus);
    int index = at == order.end() ? (forward ? -1 : 0) : int(at - order.begin());
    index = (index + (forward ? 1 : -1) + int(order.size())) % int(order.size());
    SetFocus(order[size_t(index)]);
    return true;
}

QRect CPaintManagerUI::GetCaptionRect() const
{
    return QRect(QPoint(ScaleValue(m_rcCaption.left()), ScaleValue(m_rcCaption.top())),
                 QSize(ScaleValue(m_rcCaption.width()), ScaleValue(m_rcCaption.height())));
}

QMargins CPaintManagerUI::GetSizeBox() const
{
    return QMargins(ScaleValue(m_rcSizeBox.left()), ScaleValue(m_rcSizeBox.top()),
                    ScaleValue(m_rcSizeBox.right()), ScaleValue(m_rcSizeBox.bottom()));
}

void CPaintManagerUI::SetRoundCorner(int cx, int cy)
{
    m_szRoundCorner = QSize(cx, cy);
    UpdateShape();
}

QSize CPaintManagerUI::GetInitSize() const
{
    return QSize(ScaleValue(m_szInit.width()), ScaleValue(m_szInit.height()));
}

void CPaintManagerUI::SetInitSize(int cx, int cy)
{
    m_szInit = QSize(cx, cy);
    if (m_window && cx > 0 && cy > 0)
        m_window->ResizeClient(ScaleValue(cx), ScaleValue(cy));
}

QSize CPaintManagerUI::GetMinInfo() const
{
    return QSize(ScaleValue(m_szMin.width()), ScaleValue(m_szMin.height()));
}

void CPaintManagerUI::SetMinInfo(int cx, int cy)
{
    m_szMin = QSize(cx, cy);
    if (QWidget *widget = GetPaintWindow())
        widget->setMinimumSize(GetMinInfo());
}

void CPaintManagerUI::SetOpacity(int opacity)
{
    m_opacity = std::max(0, std::min(opacity, 255));
    if (QWidget *widget = GetPaintWindow())
        widget->setWindowOpacity(m_opacity / 255.0);
}

void CPaintManagerUI::SetLayered(bool layered)
{
    m_layered = layered;
    if (QWidget *widget = GetPaintWindow())
        widget->setAttribute(Qt::WA_TranslucentBackground, layered);
}

void CPaintManagerUI::UpdateShape()
{
    QWidget *widget = GetPaintWindow();
    if (!widget)
        return;
    if (m_szRoundCorner.width() <= 0 || m_szRoundCorner.height() <= 0) {
        widget->clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(widget->rect()), ScaleValue(m_szRoundCorner.width()) / 2.0,
                        ScaleValue(m_szRoundCorner.height()) / 2.0);
    widget->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void CPaintManagerUI::SetDPI(int dpi)
{
    const int scale = int(std::lround(dpi * 100.0 / 96.0));
    if (scale <= 0 || scale == m_scale)
        return;
    m_scale = scale;
    if (m_window && m_szInit.width() > 0 && m_szInit.height() > 0)
        m_window->ResizeClient(GetInitSize().width(), GetInitSize().height());
    if (m_root) {
        m_root->FindControl(
            [](CControlUI *c) {
                c->SetText(c->GetText()); // fonts changed: text layouts are made again
                return false;
            },
            UIFIND_ALL);
    }
    NeedUpdate();
}

bool CPaintManagerUI::AddImage(const QString &name, const QByteArray &bytes)
{
    if (name.isEmpty())
        return false;
    m_images.remove(name);
    m_skinImages.remove(name);
    m_missingImages.remove(name);
    QPixmap pixmap;
    if (bytes.isEmpty() || !pixmap.loadFromData(bytes))
        return false;
    m_images.insert(name, pixmap);
    Invalidate();
    return true;
}

bool CPaintManagerUI::RemoveImage(const QString &name)
{
    const bool given = m_images.remove(name) != 0;
    return m_skinImages.remove(name) != 0 || given;
}

const QPixmap *CPaintManagerUI::GetImage(const QString &name)
{
    const auto given = m_images.constFind(name);
    if (given != m_images.constEnd())
        return &*given;
    const auto read = m_skinImages.constFind(name);
    if (read != m_skinImages.constEnd())
        return &*read;
    if (name.isEmpty() || m_missingImages.contains(name))
        return nullptr;
    QPixmap pixmap;
    const std::optional<QByteArray> bytes = SkinSource::Current().Read(name);
    if (!bytes || !pixmap.loadFromData(*bytes)) {
        m_missingImages.insert(name, true);
        return nullptr;
    }
    return &*m_skinImages.insert(name, pixmap);
}

void CPaintManagerUI::ReloadSkin()
{
    for (CPaintManagerUI *manager : LiveManagers()) {
        manager->m_skinImages.clear();
        manager->m_missingImages.clear();
        manager->Invalidate();
    }
}

QSize CPaintManagerUI::GetImageSize(const QString &text)
{
    const ImageDescriptor descriptor = ParseDescriptor(text);
    const QPixmap *pixmap = GetImage(descriptor.file);
    if (!pixmap)
        return {};
    const QSize size = descriptor.source.isValid() ? descriptor.source.size() : pixmap->size();
    return QSize(ScaleValue(size.width()), ScaleValue(size.height()));
}

bool CPaintManagerUI::DrawImage(QPainter &painter, const QRect &rc, const QString &text)
{
    const ImageDescriptor descriptor = ParseDescriptor(text);
    const QPixmap *pixmap = GetImage(descriptor.file);
    if (!pixmap)
        return false;
    const QRect source = descriptor.source.isValid() ? descriptor.source : pixmap->rect();
    QRect target = rc;
    if (descriptor.dest.isValid()) {
        target = QRect(rc.left() + ScaleValue(descriptor.dest.left()),
                       rc.top() + ScaleValue(descriptor.dest.top()),
                       ScaleValue(descriptor.dest.width()), ScaleValue(descriptor.dest.height()));
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !descriptor.nearest);
    if (descriptor.fade < 255)
        painter.setOpacity(painter.opacity() * descriptor.fade / 255.0);
    if (!descriptor.corner.isNull()) {
        const QMargins &c = descriptor.corner;
        qDrawBorderPixmap(&painter, target,
                          QMargins(ScaleValue(c.left()), ScaleValue(c.top()), ScaleValue(c.right()),
                                   ScaleValue(c.bottom())),
                          *pixmap, source, c, QTileRules(Qt::StretchTile));
    } else {
        painter.drawPixmap(target, *pixmap, source);
    }
    painter.restore();
    return true;
}

void CPaintManagerUI::AddFont(int id, const QString &family, int size, bool bold, bool underline,
                              bool italic, bool isDefault)
{
    m_fonts[id] = FontInfo{family, size, bold, underline, italic};
    if (isDefault || m_defaultFontId < 0)
        m_defaultFontId = id;
}

QFont CPaintManagerUI::MakeFont(const FontInfo &info) const
{
    QFont font(info.family);
    font.setPixelSize(std::max(ScaleValue(info.size), 1));
    font.setBold(info.bold);
    font.setUnderline(info.underline);
    font.setItalic(info.italic);
    return font;
}

QFont CPaintManagerUI::GetFont(int id) const
{
    const auto found = m_fonts.find(id);
    if (found != m_fonts.end())
        return MakeFont(found->second);
    return GetDefaultFont();
}

QFont CPaintManagerUI::GetDefaultFont() const
{
    const auto found = m_fonts.find(m_defaultFontId);
    return MakeFont(found != m_fonts.end() ? found->second : FontInfo{});
}

void CPaintManagerUI::SetColor(int index, QColor color)
{
    if (index >= 0 && index < 256)
        m_colors[index] = color;
}

QColor CPaintManagerUI::GetColor(int index) const
{
    return index >= 0 && index < 256 ? m_colors[index] : QColor();
}

bool CPaintManagerUI::LoadValues(const QString &skinPath)
{
    const std::optional<QByteArray> bytes = SkinSource::Current().Read(skinPath);
    if (!bytes)
        return false;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("Font")) {
            AddFont(a.value(QLatin1String("id")).toInt(), a.value(QLatin1String("name")).toString(),
                    a.value(QLatin1String("size")).toInt(),
                    ParseBool(a.value(QLatin1String("bold")).toString()),
                    ParseBool(a.value(QLatin1String("underline")).toString()),
                    ParseBool(a.value(QLatin1String("italic")).toString()),
                    ParseBool(a.value(QLatin1String("default")).toString()));
        } else if (xml.name() == QLatin1String("Color")) {
            SetColor(a.value(QLatin1String("id")).toInt(),
                     QColor::fromRgba(ParseColor(a.value(QLatin1String("value")).toString())));
        }
    }
    return !xml.hasError();
}

void CPaintManagerUI::AddDefaultAttributeList(const QString &className, const QString &attributes)
{
    m_defaultAttributes.insert(className.toLower(), attributes);
}

QString CPaintManagerUI::GetDefaultAttributeList(const QString &className) const
{
    return m_defaultAttributes.value(className.toLower());
}

void CPaintManagerUI::AddOptionGroup(const QString &group, COptionUI *option)
{
    std::vector<COptionUI *> &members = m_optionGroups[group];
    if (std::find(members.begin(), members.end(), option) == members.end())
        members.push_back(option);
}

void CPaintManagerUI::RemoveOptionGroup(const QString &group, COptionUI *option)
{
    const auto found = m_optionGroups.find(group);
    if (found == m_optionGroups.end())
        return;
    found->erase(std::remove(found->begin(), found->end(), option), found->end());
}

std::vector<COptionUI *> CPaintManagerUI::GetOptionGroup(const QString &group) const
{
    return m_optionGroups.value(group);
}

bool CPaintManagerUI::SetTimer(CControlUI *control, UINT id, int elapse_ms)
{
    if (!control)
        return false;
    StartKitTimer(control, id, elapse_ms, [control, id] {
        TEventUI event;
        event.Type = UIEVENT_TIMER;
        event.pSender = control;
        event.wParam = id;
        event.dwTimestamp = Now();
        control->DoEvent(event);
    });
    return true;
}

bool CPaintManagerUI::KillTimer(CControlUI *control, UINT id)
{
    return StopKitTimer(control, id);
}

void CPaintManagerUI::KillTimer(CControlUI *control)
{
    StopKitTimers(control);
}

bool CPaintManagerUI::AddNotifier(INotifyUI *notifier)
{
    if (!notifier
        || std::find(m_notifiers.begin(), m_notifiers.end(), notifier) != m_notifiers.end())
        return false;
    m_notifiers.push_back(notifier);
    return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI *notifier)
{
    const auto found = std::find(m_notifiers.begin(), m_notifiers.end(), notifier);
    if (found == m_notifiers.end())
        return false;
    m_notifiers.erase(found);
    return true;
}

void CPaintManagerUI::SendNotify(CControlUI *control, const QString &type, WPARAM wparam,
                                 LPARAM lparam, bool async)
{
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = control;
    msg.wParam = wparam;
    msg.lParam = lparam;
    SendNotify(msg, async);
}

void CPaintManagerUI::SendNotify(TNotifyUI &msg, bool async)
{
    msg.dwTimestamp = Now();
    if (msg.pSender && msg.sVirtualWnd.isEmpty())
        msg.sVirtualWnd = msg.pSender->GetOwnerVirtualWnd();
    if (async) {
        // Delivered later only while the manager and the sender still exist.
        std::weak_ptr<bool> alive = m_alive;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive, msg]() mutable {
                if (alive.expired())
                    return;
                if (msg.pSender
                    && (!m_root
                        || !m_root->FindControl([&msg](CControlUI *c) { return c == msg.pSender; },
                                                UIFIND_ALL)))
                    return;
                SendNotify(msg, false);
            },
            Qt::QueuedConnection);
        return;
    }
    if (msg.pSender && !msg.pSender->OnNotify(&msg))
        return;
    const std::vector<INotifyUI *> notifiers = m_notifiers; // a notifier may remove itself
    std::weak_ptr<bool> alive = m_alive;
    for (INotifyUI *notifier : notifiers) {
        if (alive.expired())
            return; // the window went away while a notifier ran
        if (std::find(m_notifiers.begin(), m_notifiers.end(), notifier) != m_notifiers.end())
            notifier->Notify(msg);
    }
}

bool CPaintManagerUI::SetTextTranslator(ITextTranslator *translator)
{
    if (m_translator)
        return false;
    m_translator = translator;
    return translator != nullptr;
}

QString CPaintManagerUI::TranslateText(const QString &id) const
{
    if (!m_translator)
        return {};
    const std::u16string text = m_translator->Translate(id.toStdU16String(), true);
    return QString::fromStdU16String(text);
}

bool CPaintManagerUI::SetBuilderCallback(IDialogBuilderCallback *callback)
{
    if (m_builderCallback)
        return false;
    m_builderCallback = callback;
    return callback != nullptr;
}

void CPaintManagerUI::SetHot(CControlUI *control, QPoint pt)
{
    if (control == m_hot)
        return;
    TEventUI event;
    event.ptMouse = pt;
    event.dwTimestamp = Now();
    if (CControlUI *old = m_hot) {
        m_hot = nullptr;
        event.Type = UIEVENT_MOUSELEAVE;
        event.pSender = old;
        old->DoEvent(event);
    }
    m_hot = control;
    if (control) {
        event.Type = UIEVENT_MOUSEENTER;
        event.pSender = control;
        control->DoEvent(event);
    }
}

bool CPaintManagerUI::MessageHandler(UINT message, WPARAM wparam, LPARAM lparam, LRESULT &result)
{
    result = 0;
    TEventUI event;
    event.dwTimestamp = Now();
    event.wParam = wparam;
    event.lParam = lparam;
    switch (message) {
    case WM_SIZE:
        UpdateShape();
        NeedUpdate();
        LayoutIfNeeded();
        return false;
    case WM_MOUSEMOVE: {
        event.ptMouse = PointFromParam(lparam);
        if (m_pressed) {
            event.Type = UIEVENT_MOUSEMOVE;
            event.pSender = m_pressed;
            m_pressed->DoEvent(event);
            return false;
        }
        CControlUI *control = FindControl(event.ptMouse);
        if (control && !control->IsEnabled())
            control = nullptr;
        SetHot(control, event.ptMouse);
        if (control) {
            event.Type = UIEVENT_MOUSEMOVE;
            event.pSender = control;
            control->DoEvent(event);
        }
        return false;
    }
    case WM_MOUSELEAVE:
        SetHot(nullptr, PointFromParam(lparam));
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        event.ptMouse = PointFromParam(lparam);
        CControlUI *control = FindControl(event.ptMouse);
        if (!control || !control->IsEnabled())
            return false;
        m_pressed = control;
        SetFocus(control);
        if (m_pressed != control)
            return false; // the focus change removed it
        event.Type = message == WM_LBUTTONDOWN ? UIEVENT_BUTTONDOWN : UIEVENT_DBLCLICK;
        event.pSender = control;
        control->DoEvent(event);
        return false;
    }
    case WM_LBUTTONUP: {
        event.ptMouse = PointFromParam(lparam);
        CControlUI *control = m_pressed;
        m_pressed = nullptr;
        if (!control)
            return false;
        event.Type = UIEVENT_BUTTONUP;
        event.pSender = control;
        control->DoEvent(event);
        return false;
    }
    case WM_MOUSEWHEEL: {
        event.ptMouse = PointFromParam(lparam);
        CControlUI *control = FindControl(event.ptMouse);
        if (!control)
            return false;
        event.Type = UIEVENT_SCROLLWHEEL;
        event.pSender = control;
        control->DoEvent(event);
        return true;
    }
    case WM_KEYDOWN:
        if (wparam == VK_TAB) {
            SetNextTabControl(!(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier));
            return true;
        }
        if (!m_focus)
            return false;
        event.Type = UIEVENT_KEYDOWN;
        event.chKey = wparam;
        event.pSender = m_focus;
        m_focus->DoEvent(event);
        return true;
    default:
        return false;
    }
}

void CPaintManagerUI::LayoutIfNeeded()
{
    QWidget *widget = GetPaintWindow();
    if (!m_root || !widget)
        return;
    if (m_needLayout) {
        m_root->SetPos(QRect(QPoint(0, 0), widget->size()));
        m_needLayout = false;
    }
    if (!m_windowInitSent && widget->isVisible()) {
        m_windowInitSent = true;
        SendNotify(m_root, QStringLiteral("windowinit"));
    }
}

void CPaintManagerUI::Paint(QPainter &painter, const QRect &paint)
{
    LayoutIfNeeded();
    if (m_root)
        m_root->DoPaint(painter, paint);
}

void CPaintManagerUI::Invalidate()
{
    if (QWidget *widget = GetPaintWindow())
        widget->update();
}

} // namespace Tolv_DuiLib
