// CDialogBuilder: builds a control tree from a skin XML file. For every tag the callback is
// asked first (exact match); when it makes nothing, the kit's standard control of that tag is
// made; any other tag makes nothing, its children included. <Window> sets the paint manager's
// window attributes, <Font> and <Default> fill its tables and <Include source=> builds another
// file in place. A missing or broken file gives a null root.
#pragma once

#include <QString>

class QXmlStreamReader;

namespace Tolv_DuiLib {

class CControlUI;
class CPaintManagerUI;

class IDialogBuilderCallback
{
public:
    virtual ~IDialogBuilderCallback() = default;
    virtual CControlUI *CreateControl(const QString &tag) = 0;
};

class CDialogBuilder
{
public:
    // `parent`, when given, receives the built controls and is returned on success.
    CControlUI *Create(const QString &skinFile, IDialogBuilderCallback *callback,
                       CPaintManagerUI *manager, CControlUI *parent = nullptr);
    // The same from XML text.
    CControlUI *CreateFromXml(const QByteArray &xml, IDialogBuilderCallback *callback,
                              CPaintManagerUI *manager, CControlUI *parent = nullptr);

    // The standard control of a tag; null for a tag that is none.
    static CControlUI *CreateStandardControl(const QString &tag);
    // The WebBrowser control lives with the web views above the kit, which install its maker
    // when they load; until then the tag makes nothing.
    using ControlFactory = CControlUI *(*)();
    static void SetWebBrowserFactory(ControlFactory factory);

private:
    bool Parse(QXmlStreamReader &xml, CControlUI *parent, CControlUI **first, int depth);
    void ApplyWindowAttributes(QXmlStreamReader &xml);
    void SkipElement(QXmlStreamReader &xml);

    IDialogBuilderCallback *m_callback = nullptr;
    CPaintManagerUI *m_manager = nullptr;
};

} // namespace Tolv_DuiLib
