/*
 * Writes method calls as XML and reads method responses back into QVariants. Writing is one
 * recursive function over the type of each value. Reading is a recursive descent over a pull
 * parser: each read function starts on an opening tag and leaves the parser on the matching end
 * tag, which the next step relies on. Failures travel up as false or an empty optional while the
 * first problem text stays in the reader, and the top level turns that text into one of two fault
 * codes.
 */
#include "XmlRpcMessage.h"

#include "XmlRpcClient.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <limits>
#include <optional>

namespace platform::xmlrpc {
namespace {

// Recurses for the members of a map and the items of a list, so the XML nests as deeply as the
// QVariant does.
void writeValue(QXmlStreamWriter &xml, const QVariant &value)
{
    xml.writeStartElement(QStringLiteral("value"));
    switch (value.userType()) {
    // A default-constructed QVariant has this type, so a null parameter keeps its place in the
    // list instead of vanishing.
    case QMetaType::UnknownType:
        xml.writeEmptyElement(QStringLiteral("nil"));
        break;
    case QMetaType::Bool:
        xml.writeTextElement(QStringLiteral("boolean"),
                             value.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        // The element follows the size of the number, not its C++ type: a qlonglong 7 is sent as
        // int and 1099511627776 (2 to the 40th) as i8. A peer that reads int as 32 bits therefore
        // never gets one that does not fit.
        const qlonglong number = value.toLongLong();
        const bool small = number >= std::numeric_limits<int>::min()
                           && number <= std::numeric_limits<int>::max();
        xml.writeTextElement(small ? QStringLiteral("int") : QStringLiteral("i8"),
                             QString::number(number));
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // 17 significant digits are enough for a double to come back as exactly the same value;
        // 2.5 is still written as plain 2.5.
        xml.writeTextElement(QStringLiteral("double"), QString::number(value.toDouble(), 'g', 17));
        break;
    case QMetaType::QByteArray:
        // Raw bytes may hold characters that XML forbids, such as zero. The bytes 00 FF 10 travel
        // as AP8Q.
        xml.writeTextElement(QStringLiteral("base64"),
                             QString::fromLatin1(value.toByteArray().toBase64()));
        break;
    case QMetaType::QVariantMap: {
        xml.writeStartElement(QStringLiteral("struct"));
        const QVariantMap members = value.toMap();
        // QVariantMap is sorted by key, so equal maps give the same XML.
        for (auto it = members.cbegin(); it != members.cend(); ++it) {
            xml.writeStartElement(QStringLiteral("member"));
            xml.writeTextElement(QStringLiteral("name"), it.key());
            writeValue(xml, it.value());
            xml.writeEndElement();
        }
        xml.writeEndElement();
        break;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        xml.writeStartElement(QStringLiteral("array"));
        xml.writeStartElement(QStringLiteral("data"));
        // toList() turns a QStringList into a list of string QVariants, so both types share this
        // loop; the difference is lost on the wire.
        for (const QVariant &item : value.toList())
            writeValue(xml, item);
        xml.writeEndElement();
        xml.writeEndElement();
        break;
    // QString itself lands here too, and the writer escapes characters such as the ampersand.
    default:
        xml.writeTextElement(QStringLiteral("string"), value.toString());
        break;
    }
    xml.writeEndElement();
}

// Reads a response document. The first thing that does not fit the XML-RPC shape is kept as
// `problem`, and reading stops there; the caller then reads on only to tell a well-formed body
// from a broken one.
class ResponseReader
{
public:
    explicit ResponseReader(const QByteArray &body) : m_xml(body) {}

    Response read()
    {
        // While `m_problem` is empty the response stands as it is, be it a value or a fault the
        // server sent. Otherwise whatever readDocument returned is thrown away and one of the
        // client's own faults takes its place.
        Response response = readDocument();
        if (m_problem.isEmpty())
            return response;
        // A shape problem may come before a syntax error further on, and the syntax error decides
        // the code. An HTML page with balanced tags is read to its end and gives -32600; the same
        // page with a tag left open gives -32700. After a parser error atEnd() is true, so the
        // loop stops there.
        while (!m_xml.atEnd())
            m_xml.readNext();
        if (m_xml.hasError())
            return fault(XmlRpcClient::NotWellFormed, notWellFormed());
        return fault(XmlRpcClient::NotXmlRpc,
                     QStringLiteral("response is not an XML-RPC method response: ") + m_problem);
    }

private:
    static Response fault(int code, const QString &text)
    {
        Response response;
        response.isFault = true;
        response.faultCode = code;
        response.faultString = text;
        return response;
    }

    QString notWellFormed() const
    {
        // The position is where the parser stopped, so this text is useful only once the parser
        // has met an error.
        return QStringLiteral("response is not well-formed XML: %1 (line %2, column %3)")
            .arg(m_xml.errorString())
            .arg(m_xml.lineNumber())
            .arg(m_xml.columnNumber());
    }

    // Returns false in every case, so that a bool function can record a problem and give up in one
    // statement.
    bool fail(const QString &problem)
    {
        // The first problem is the cause; a later one must not replace it.
        if (m_problem.isEmpty())
            m_problem = problem;
        return false;
    }

    // Moves to the next start or end tag, past blanks, comments and processing instructions.
    // Text other than blanks, or the end of the input, is a problem.
    bool nextTag()
    {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::EndElement:
                return true;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace())
                    return fail(QStringLiteral("unexpected text \"%1\"").arg(m_xml.text()));
                break;
            // A body that is cut short arrives here as well, since the parser reports the
            // premature end as an error.
            case QXmlStreamReader::Invalid:
                return fail(notWellFormed());
            // The document start, comments, processing instructions and a DTD carry nothing for
            // the caller.
            default:
                break;
            }
        }
        return fail(QStringLiteral("the document ends early"));
    }

    // Consumes one tag whether or not it fits. For an empty params element, the request for param
    // meets the end tag of params and fails with that tag named in the text.
    bool expectStart(const QString &name)
    {
        if (!nextTag())
            return false;
        if (!m_xml.isStartElement() || m_xml.name() != name)
            return fail(QStringLiteral("<%1> expected, found %2").arg(name, where()));
        return true;
    }

    // This is also what refuses surplus content: a second param inside params is a start tag where
    // an end tag is due.
    bool expectEnd(const QString &name)
    {
        if (!nextTag())
            return false;
        if (!m_xml.isEndElement() || m_xml.name() != name)
            return fail(QStringLiteral("</%1> expected, found %2").arg(name, where()));
        return true;
    }

    // Meant for use after nextTag() has returned true, when the parser is known to be on a start
    // or end tag; anything that is not a start tag is shown as an end tag.
    QString where() const
    {
        return m_xml.isStartElement() ? QStringLiteral("<%1>").arg(m_xml.name())
                                      : QStringLiteral("</%1>").arg(m_xml.name());
    }

    // The text of the current element up to its end tag; an element inside is a problem.
    std::optional<QString> elementText()
    {
        // One text can come in several pieces, for instance on both sides of a comment, so the
        // pieces are joined until the end tag.
        QString text;
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                text += m_xml.text();
                break;
            case QXmlStreamReader::EndElement:
                return text;
            case QXmlStreamReader::StartElement:
                fail(QStringLiteral("unexpected element <%1>").arg(m_xml.name()));
                return std::nullopt;
            case QXmlStreamReader::Invalid:
                fail(notWellFormed());
                return std::nullopt;
            default:
                break;
            }
        }
        fail(QStringLiteral("the document ends early"));
        return std::nullopt;
    }

    Response readDocument()
    {
        // On each early return this is still a blank, non-fault response; it does no harm because
        // `m_problem` is set by then and read() discards it.
        Response response;
        if (!expectStart(QStringLiteral("methodResponse")) || !nextTag())
            return response;
        if (m_xml.isStartElement() && m_xml.name() == QLatin1String("params")) {
            if (!expectStart(QStringLiteral("param")) || !expectStart(QStringLiteral("value")))
                return response;
            std::optional<QVariant> value = readValue();
            // The value is taken over only when all that follows it fits too. The order of the
            // checks matters, since each one moves the parser past a tag.
            if (value && expectEnd(QStringLiteral("param")) && expectEnd(QStringLiteral("params"))
                && expectEnd(QStringLiteral("methodResponse")) && atDocumentEnd())
                response.value = std::move(*value);
            return response;
        }
        if (m_xml.isStartElement() && m_xml.name() == QLatin1String("fault")) {
            if (!expectStart(QStringLiteral("value")))
                return response;
            std::optional<QVariant> value = readValue();
            if (!value || !expectEnd(QStringLiteral("fault"))
                || !expectEnd(QStringLiteral("methodResponse")) || !atDocumentEnd())
                return response;
            // If the value is no map, toMap() gives an empty one and both lookups yield null
            // QVariants, which the type check below turns away.
            const QVariantMap members = value->toMap();
            const QVariant code = members.value(QStringLiteral("faultCode"));
            const QVariant text = members.value(QStringLiteral("faultString"));
            // Types are compared exactly, because QVariant would convert: a faultCode sent as the
            // string "4" would otherwise pass for the number 4. An i8 code is refused too, as it
            // reads as qlonglong.
            if (value->userType() != QMetaType::QVariantMap || code.userType() != QMetaType::Int
                || text.userType() != QMetaType::QString) {
                fail(QStringLiteral("a fault needs an int faultCode and a string faultString"));
                return response;
            }
            // `m_problem` stays empty on this path, so read() passes the server's code and text
            // through unchanged.
            return fault(code.toInt(), text.toString());
        }
        fail(QStringLiteral("<params> or <fault> expected, found %1").arg(where()));
        return response;
    }

    bool atDocumentEnd()
    {
        // Comments and processing instructions may follow the root element. Reading on to the real
        // end is what brings a late syntax error to light.
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                return fail(QStringLiteral("content after </methodResponse>"));
            case QXmlStreamReader::Invalid:
                return fail(notWellFormed());
            default:
                break;
            }
        }
        return true;
    }

    // At <value>: its content, with the reader on </value>.
    std::optional<QVariant> readValue()
    {
        // Whether this text is the value or mere blanks before a type element is known only at the
        // next tag, so it is collected first.
        QString text;
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                text += m_xml.text();
                break;
            case QXmlStreamReader::EndElement:
                // The text is kept untrimmed here, and an empty value element gives an empty
                // string.
                return QVariant(text); // a value without a type is a string
            case QXmlStreamReader::StartElement: {
                // Line breaks and indentation before the type element are fine; "x" in front of an
                // int element is not.
                if (!text.trimmed().isEmpty()) {
                    fail(QStringLiteral("text beside a typed value"));
                    return std::nullopt;
                }
                std::optional<QVariant> value = readTyped();
                // Steps from the type's end tag to the end tag of the value. A second type element
                // in the same value fails here.
                if (value && !expectEnd(QStringLiteral("value")))
                    return std::nullopt;
                return value;
            }
            case QXmlStreamReader::Invalid:
                fail(notWellFormed());
                return std::nullopt;
            default:
                break;
            }
        }
        fail(QStringLiteral("the document ends early"));
        return std::nullopt;
    }

    // At a type element inside <value>: its value, with the reader on the type's end tag.
    std::optional<QVariant> readTyped()
    {
        // Copied into a string of its own, since name() only refers to data of the parser, which
        // the reads below move on.
        const QString type = m_xml.name().toString();
        if (type == QLatin1String("struct"))
            return readStruct();
        if (type == QLatin1String("array"))
            return readArray();
        // The result is a filled optional that holds a null QVariant; an empty optional would mean
        // failure.
        if (type == QLatin1String("nil")) {
            if (!expectEnd(type))
                return std::nullopt;
            return QVariant();
        }
        const std::optional<QString> text = elementText();
        if (!text)
            return std::nullopt;
        // Blanks around numbers, booleans and base64 are ignored, while a string keeps the
        // untrimmed text: " 7 " is 7 as an int but stays three characters as a string.
        const QString trimmed = text->trimmed();
        bool ok = false;
        QVariant value;
        if (type == QLatin1String("int") || type == QLatin1String("i4")) {
            // Fails on overflow as well as on other text: 2147483648 is refused as int but
            // accepted as i8.
            value = trimmed.toInt(&ok);
        } else if (type == QLatin1String("i8")) {
            value = trimmed.toLongLong(&ok);
        } else if (type == QLatin1String("boolean")) {
            // Just the two digits count; the word "true" is refused.
            ok = trimmed == QLatin1String("0") || trimmed == QLatin1String("1");
            value = trimmed == QLatin1String("1");
        } else if (type == QLatin1String("double")) {
            value = trimmed.toDouble(&ok);
        } else if (type == QLatin1String("string")) {
            value = *text;
            ok = true;
        } else if (type == QLatin1String("base64")) {
            QByteArray packed = trimmed.toLatin1();
            // Encoders often wrap base64 into lines, and the strict decoding below would stop at a
            // line break or space.
            packed.replace('\n', QByteArray()).replace('\r', QByteArray()).replace(' ', QByteArray());
            const QByteArray::FromBase64Result decoded =
                QByteArray::fromBase64Encoding(packed, QByteArray::AbortOnBase64DecodingErrors);
            ok = decoded.decodingStatus == QByteArray::Base64DecodingStatus::Ok;
            value = decoded.decoded;
        } else {
            fail(QStringLiteral("unknown value type <%1>").arg(type));
            return std::nullopt;
        }
        // An empty number element ends here too, because an empty text converts to no number.
        if (!ok) {
            fail(QStringLiteral("<%1> cannot hold \"%2\"").arg(type, *text));
            return std::nullopt;
        }
        return value;
    }

    std::optional<QVariant> readStruct()
    {
        // A struct without members gives an empty map, not a failure.
        QVariantMap members;
        while (nextTag()) {
            if (m_xml.isEndElement())
                return members; // </struct>: the tags are balanced in well-formed XML
            if (m_xml.name() != QLatin1String("member")) {
                fail(QStringLiteral("<member> expected, found %1").arg(where()));
                return std::nullopt;
            }
            // Within a member the name has to come before the value.
            if (!expectStart(QStringLiteral("name")))
                return std::nullopt;
            const std::optional<QString> name = elementText();
            if (!name || !expectStart(QStringLiteral("value")))
                return std::nullopt;
            std::optional<QVariant> value = readValue();
            if (!value || !expectEnd(QStringLiteral("member")))
                return std::nullopt;
            // A name that occurs twice keeps its last value.
            members.insert(*name, std::move(*value));
        }
        // nextTag() has already recorded why it failed.
        return std::nullopt;
    }

    std::optional<QVariant> readArray()
    {
        if (!expectStart(QStringLiteral("data")))
            return std::nullopt;
        QVariantList items;
        while (nextTag()) {
            // Each readValue() ends on its own end tag, so an end tag met here can only close
            // data. An empty data element gives an empty list.
            if (m_xml.isEndElement()) // </data>
                return expectEnd(QStringLiteral("array")) ? std::optional<QVariant>(items)
                                                          : std::nullopt;
            if (m_xml.name() != QLatin1String("value")) {
                fail(QStringLiteral("<value> expected, found %1").arg(where()));
                return std::nullopt;
            }
            std::optional<QVariant> value = readValue();
            if (!value)
                return std::nullopt;
            items.append(std::move(*value));
        }
        return std::nullopt;
    }

    QXmlStreamReader m_xml;
    QString m_problem;
};

} // namespace

QByteArray methodCall(const QString &method, const QVariantList &params)
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("methodCall"));
    xml.writeTextElement(QStringLiteral("methodName"), method);
    // Written even for a call without parameters, as an empty element.
    xml.writeStartElement(QStringLiteral("params"));
    for (const QVariant &param : params) {
        xml.writeStartElement(QStringLiteral("param"));
        writeValue(xml, param);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    // Ends the document; `body` is returned only after that, so it holds the whole of it.
    xml.writeEndDocument();
    return body;
}

Response parseResponse(const QByteArray &body)
{
    // A fresh reader for each body, so no problem text or parser position carries over from an
    // earlier response.
    return ResponseReader(body).read();
}

} // namespace platform::xmlrpc
