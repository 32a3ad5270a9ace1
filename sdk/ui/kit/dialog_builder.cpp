#include "dialog_builder.h"

#include "container.h"
#include "controls.h"
#include "edit.h"
#include "paint_manager.h"
#include "skin_source.h"

#include <QXmlStreamReader>

#include <atomic>
#include <functional>

namespace Tolv_DuiLib {
namespace {

constexpr int kMaxIncludeDepth = 8;

using Factory = CDialogBuilder::ControlFactory;

std::atomic<Factory> g_webBrowserFactory{nullptr};

template<class T>
CControlUI *Make()
{
    return new T;
}

const QHash<QString, Factory> &StandardControls()
{
    static const QHash<QString, Factory> table{
        {QStringLiteral("Control"), &Make<CControlUI>},
        {QStringLiteral("Label"), &Make<CLabelUI>},
        {QStringLiteral("Text"), &Make<CTextUI>},
        {QStringLiteral("Button"), &Make<CButtonUI>},
        {QStringLiteral("Option"), &Make<COptionUI>},
        {QStringLiteral("Edit"), &Make<CEditUI>},
        {QStringLiteral("Container"), &Make<CContainerUI>},
        {QStringLiteral("VerticalLayout"), &Make<CVerticalLayoutUI>},
        {QStringLiteral("HorizontalLayout"), &Make<CHorizontalLayoutUI>},
        {QStringLiteral("TabLayout"), &Make<CTabLayoutUI>},
        {QStringLiteral("TileLayout"), &Make<CTileLayoutUI>},
    };
    return table;
}

} // namespace

CControlUI *CDialogBuilder::CreateStandardControl(const QString &tag)
{
    const Factory factory = tag == QLatin1String("WebBrowser") ? g_webBrowserFactory.load()
                                                               : StandardControls().value(tag);
    return factory ? factory() : nullptr;
}

void CDialogBuilder::SetWebBrowserFactory(ControlFactory factory)
{
    g_webBrowserFactory = factory;
}

CControlUI *CDialogBuilder::Create(const QString &skinFile, IDialogBuilderCallback *callback,
                                   CPaintManagerUI *manager, CControlUI *parent)
{
    const std::optional<QByteArray> bytes = SkinSource::Current().Read(skinFile);
    if (!bytes)
        return nullptr;
    return CreateFromXml(*bytes, callback, manager, parent);
}

CControlUI *CDialogBuilder::CreateFromXml(const QByteArray &xml, IDialogBuilderCallback *callback,
                                          CPaintManagerUI *manager, CControlUI *parent)
{
    m_callback = callback;
    m_manager = manager;
    QXmlStreamReader reader(xml);
    CControlUI *first = nullptr;
    const int before = parent && parent->IsKindOf(QStringLiteral("Container"))
                           ? static_cast<CContainerUI *>(parent)->GetCount()
                           : 0;
    const bool ok = Parse(reader, parent, &first, 0);
    if (!ok || reader.hasError()) {
        if (parent) {
            auto *container = static_cast<CContainerUI *>(parent);
            while (container->GetCount() > before)
                container->Remove(container->GetItemAt(container->GetCount() - 1));
        } else {
            delete first;
        }
        return nullptr;
    }
    if (parent)
        return first ? parent : nullptr;
    return first;
}

void CDialogBuilder::SkipElement(QXmlStreamReader &xml)
{
    xml.skipCurrentElement();
}

void CDialogBuilder::ApplyWindowAttributes(QXmlStreamReader &xml)
{
    if (!m_manager)
        return;
    for (const QXmlStreamAttribute &a : xml.attributes()) {
        const QString name = a.name().toString();
        const QString value = a.value().toString();
        if (name == QLatin1String("size")) {
            const QSize size = ParseSize(value);
            m_manager->SetInitSize(size.width(), size.height());
        } else if (name == QLatin1String("caption")) {
            m_manager->SetCaptionRect(ParseRect(value));
        } else if (name == QLatin1String("sizebox")) {
            m_manager->SetSizeBox(ParseMargins(value));
        } else if (name == QLatin1String("roundcorner")) {
            const QSize size = ParseSize(value);
            m_manager->SetRoundCorner(size.width(), size.height());
        } else if (name == QLatin1String("mininfo")) {
            const QSize size = ParseSize(value);
            m_manager->SetMinInfo(size.width(), size.height());
        } else if (name == QLatin1String("opacity") || name == QLatin1String("alpha")) {
            m_manager->SetOpacity(value.toInt());
        } else if (name == QLatin1String("layered") || name == QLatin1String("bktrans")) {
            m_manager->SetLayered(ParseBool(value));
        } else if (name == QLatin1String("defaultfontcolor")) {
            m_manager->SetDefaultTextColor(ParseColor(value));
        }
    }
}

bool CDialogBuilder::Parse(QXmlStreamReader &xml, CControlUI *parent, CControlUI **first, int depth)
{
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            return true;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString tag = xml.name().toString();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (tag == QLatin1String("Window")) {
            ApplyWindowAttributes(xml);
            if (!Parse(xml, parent, first, depth))
                return false;
            continue;
        }
        if (tag == QLatin1String("Font")) {
            if (m_manager) {
                m_manager->AddFont(
                    attributes.value(QLatin1String("id")).toInt(),
                    attributes.value(QLatin1String("name")).toString(),
                    attributes.value(QLatin1String("size")).toInt(),
                    ParseBool(attributes.value(QLatin1String("bold")).toString()),
                    ParseBool(attributes.value(QLatin1String("underline")).toString()),
                    ParseBool(attributes.value(QLatin1String("italic")).toString()),
                    ParseBool(attributes.value(QLatin1String("default")).toString()));
            }
            SkipElement(xml);
            continue;
        }
        if (tag == QLatin1String("Default")) {
            if (m_manager)
                m_manager->AddDefaultAttributeList(
                    attributes.value(QLatin1String("name")).toString(),
                    attributes.value(QLatin1String("value")).toString());
            SkipElement(xml);
            continue;
        }
        if (tag == QLatin1String("Include")) {
            const QString source = attributes.value(QLatin1String("source")).toString();
            SkipElement(xml);
            const std::optional<QByteArray> bytes = SkinSource::Current().Read(source);
            if (!bytes || depth >= kMaxIncludeDepth)
                return false;
            QXmlStreamReader included(*bytes);
            if (!Parse(included, parent, first, depth + 1) || included.hasError())
                return false;
            continue;
        }
        CControlUI *control = m_callback ? m_callback->CreateControl(tag) : nullptr;
        if (!control)
            control = CreateStandardControl(tag);
        if (!control) {
            SkipElement(xml); // no such control: nothing of it is made
            continue;
        }
        if (parent) {
            if (!parent->IsKindOf(QStringLiteral("Container"))) {
                delete control; // only containers hold children
                SkipElement(xml);
                continue;
            }
            static_cast<CContainerUI *>(parent)->Add(control);
        } else if (*first) {
            delete control; // one root only
            SkipElement(xml);
            continue;
        }
        if (!*first)
            *first = control;
        if (!parent && m_manager)
            control->SetManager(m_manager, nullptr, false);
        if (m_manager) {
            const QString defaults = m_manager->GetDefaultAttributeList(control->GetClass());
            if (!defaults.isEmpty())
                control->ApplyAttributeList(defaults);
            const QString byTag = m_manager->GetDefaultAttributeList(tag);
            if (!byTag.isEmpty())
                control->ApplyAttributeList(byTag);
        }
        for (const QXmlStreamAttribute &a : attributes)
            control->SetAttribute(a.name().toString(), a.value().toString());
        CControlUI *childFirst = control;
        if (!Parse(xml, control, &childFirst, depth))
            return false;
    }
    return !xml.hasError();
}

} // namespace Tolv_DuiLib
