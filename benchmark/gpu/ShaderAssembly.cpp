/*
 * Turns ps_2_0 and ps_3_0 assembly text into a ShaderProgram in one pass from top to bottom.
 * splitStatements cuts the text into numbered lines without comments; statement splits off the
 * operands and hands each line to definition, declaration or instruction, which check it and add
 * to program_. The checks consult what earlier lines recorded, so the version, declarations and
 * first writes must precede their uses. The first failure stores a message with its line number
 * and ends the parse without a program.
 */
#include "ShaderAssembly.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

namespace gpu {

namespace {

struct Mnemonic {
    std::string_view name;
    Opcode op;
};

// A new instruction needs an entry here, its operand count in sourceCount() unless that is two,
// and a place in isScalar() if it reads single components.
constexpr Mnemonic kMnemonics[] = {
    {"mov", Opcode::Mov}, {"add", Opcode::Add}, {"mul", Opcode::Mul}, {"mad", Opcode::Mad},
    {"exp", Opcode::Exp}, {"log", Opcode::Log}, {"pow", Opcode::Pow}, {"rsq", Opcode::Rsq},
    {"dp3", Opcode::Dp3}, {"dp4", Opcode::Dp4}, {"texld", Opcode::Texld},
};

// For these opcodes instruction() insists that a source names one component: r0.x passes, a plain
// r0 does not.
bool isScalar(Opcode op)
{
    return op == Opcode::Exp || op == Opcode::Log || op == Opcode::Rsq || op == Opcode::Pow;
}

// Returns a view into the argument, so the underlying text must outlive it. Newlines are not in
// the set because statements are already cut at them.
std::string_view trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// One statement of the text: its line number and its text without comments.
struct Statement {
    int line;
    std::string text;
};

class Parser {
public:
    std::optional<ShaderProgram> run(std::string_view text, std::string* error);

private:
    // Returns false so that a caller can record the error and leave in one statement.
    bool fail(int line, const std::string& message)
    {
        error_ = "line " + std::to_string(line) + ": " + message;
        return false;
    }
    bool splitStatements(std::string_view text);
    bool statement(const Statement& s);
    bool definition(int line, const std::vector<std::string_view>& operands);
    bool declaration(int line, std::string_view mnemonic, const std::vector<std::string_view>& operands);
    bool instruction(int line, Opcode op, std::string_view name, const std::vector<std::string_view>& operands);
    bool parseRegister(int line, std::string_view text, Register* reg, std::string_view* suffix);
    bool parseSource(int line, std::string_view text, Source* source);
    bool parseDestination(int line, std::string_view text, Destination* destination);

    std::vector<Statement> statements_;
    ShaderProgram program_;
    // Being a set, it drops repeated declarations and yields the sampler list in ascending order.
    std::set<int> samplers_;
    // Tracks whole registers, not components: after a write to r2.x, reading r2.w is accepted as
    // well.
    std::set<int> writtenTemps_;
    std::string error_;
};

bool Parser::splitStatements(std::string_view text)
{
    int line = 1;
    int commentLine = 0;  // line of an open block comment
    std::string current;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // The loop runs one position past the end and sees a newline there, so a last line without
        // one is still emitted.
        const char c = i < text.size() ? text[i] : '\n';
        if (c == '\0' && i + 1 == text.size())  // the zero a stored program carries at its end
            continue;
        if (commentLine) {
            if (c == '*' && i + 1 < text.size() && text[i + 1] == '/') {
                commentLine = 0;
                ++i;
            } else if (c == '\n') {
                // A newline ends the statement even inside a block comment; an instruction cannot
                // continue on the line where the comment closes.
                statements_.push_back({line, current});
                current.clear();
                ++line;
            }
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            commentLine = line;
            ++i;
            continue;
        }
        if ((c == '/' && i + 1 < text.size() && text[i + 1] == '/') || c == ';') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            // Steps back so that the loop's own increment lands on the newline, or on the end of
            // the text, and the statement before the comment is emitted.
            --i;
            continue;
        }
        if (c == '\n') {
            statements_.push_back({line, current});
            current.clear();
            ++line;
            continue;
        }
        current.push_back(c);
    }
    // Reports the line where the comment was opened, not the last line.
    if (commentLine)
        return fail(commentLine, "unterminated comment");
    return true;
}

std::optional<ShaderProgram> Parser::run(std::string_view text, std::string* error)
{
    bool ok = splitStatements(text);
    for (std::size_t i = 0; ok && i < statements_.size(); ++i)
        ok = statement(statements_[i]);
    if (ok && program_.majorVersion == 0)
        ok = fail(statements_.empty() ? 1 : statements_.back().line, "missing shader version");
    if (!ok) {
        if (error)
            *error = error_;
        return std::nullopt;
    }
    program_.samplers.assign(samplers_.begin(), samplers_.end());
    // Moves the result out, which leaves this parser spent; assembleShader makes a new one for
    // each text.
    return std::move(program_);
}

bool Parser::statement(const Statement& s)
{
    const std::string_view text = trim(s.text);
    if (text.empty())
        return true;
    // Without a blank, end is npos: the whole text is the mnemonic and the operand list stays
    // empty, as for "ps_3_0".
    const std::size_t end = text.find_first_of(" \t");
    const std::string_view mnemonic = text.substr(0, end);
    std::vector<std::string_view> operands;
    if (end != std::string_view::npos) {
        std::string_view rest = trim(text.substr(end));
        // Splits at commas: "r0, c0" gives two operands. "r0,,c0" yields an empty one in the
        // middle, and the check on the remainder adds one for a trailing comma as in "r0,", so
        // both are rejected below.
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            operands.push_back(trim(rest.substr(0, comma)));
            if (comma == std::string_view::npos)
                break;
            rest = rest.substr(comma + 1);
            if (trim(rest).empty())
                operands.push_back({});
        }
    }
    for (std::string_view operand : operands)
        if (operand.empty())
            return fail(s.line, "empty operand");

    if (mnemonic == "ps_2_0" || mnemonic == "ps_3_0") {
        if (program_.majorVersion)
            return fail(s.line, "shader version given twice");
        if (!operands.empty())
            return fail(s.line, "'" + std::string(mnemonic) + "' takes no operands");
        // The digit after "ps_" is the major version: "ps_3_0" gives 3. Zero stands for no version
        // seen yet.
        program_.majorVersion = mnemonic[3] - '0';
        return true;
    }
    if (!program_.majorVersion)
        return fail(s.line, "missing shader version before '" + std::string(mnemonic) + "'");
    if (mnemonic == "def")
        return definition(s.line, operands);
    // Matches the prefix, so a misspelt declaration is reported as an unknown declaration and not
    // as an unknown instruction.
    if (mnemonic.substr(0, 3) == "dcl")
        return declaration(s.line, mnemonic, operands);
    for (const Mnemonic& m : kMnemonics)
        if (m.name == mnemonic)
            return instruction(s.line, m.op, mnemonic, operands);
    return fail(s.line, "unknown instruction '" + std::string(mnemonic) + "'");
}

// Splits at the first dot: "r0.xy" gives register r0 and suffix "xy". Both "r0" and "r0." give an
// empty suffix, so a caller that must tell them apart looks for the dot itself.
bool Parser::parseRegister(int line, std::string_view text, Register* reg, std::string_view* suffix)
{
    const std::size_t dot = text.find('.');
    const std::string_view name = text.substr(0, dot);
    *suffix = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    struct File {
        std::string_view prefix;
        RegisterFile file;
        // The number of registers in the file; valid indexes run from 0 to count - 1, so r31 is
        // accepted and r32 is out of range.
        int count;
    };
    static constexpr File files[] = {
        {"oC", RegisterFile::Output, 4},   {"r", RegisterFile::Temp, 32},
        {"c", RegisterFile::Constant, 224}, {"v", RegisterFile::Input, 10},
        {"t", RegisterFile::TexCoord, 8},  {"s", RegisterFile::Sampler, 16},
    };
    for (const File& f : files) {
        if (name.substr(0, f.prefix.size()) != f.prefix)
            continue;
        const std::string_view digits = name.substr(f.prefix.size());
        int index = -1;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // from_chars accepts a minus sign, so the digit test is what rejects "r-1". A bare "r",
        // trailing characters and a number too large for int also end up as bad registers.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()
            || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            break;
        if (index >= f.count)
            return fail(line, "register '" + std::string(name) + "' out of range");
        reg->file = f.file;
        reg->index = index;
        return true;
    }
    return fail(line, "bad register '" + std::string(text) + "'");
}

// Accepts position and colour letters alike, so "xg" means the same as "xy". Any other character
// gives -1, which the callers test for.
int componentOf(char c)
{
    switch (c) {
    case 'x': case 'r': return 0;
    case 'y': case 'g': return 1;
    case 'z': case 'b': return 2;
    case 'w': case 'a': return 3;
    default: return -1;
    }
}

bool Parser::parseSource(int line, std::string_view text, Source* source)
{
    std::string_view suffix;
    if (!parseRegister(line, text, &source->reg, &suffix))
        return false;
    const Register& reg = source->reg;
    if (reg.file == RegisterFile::Output)
        return fail(line, "'" + std::string(text) + "' cannot be read");
    // ps_3_0 reads v registers and ps_2_0 reads t registers. Using the other file gives the same
    // message as a missing declaration.
    if ((reg.file == RegisterFile::Input || reg.file == RegisterFile::TexCoord)
        && ((program_.majorVersion == 3) != (reg.file == RegisterFile::Input)
            || !program_.inputTexCoordSet.count(reg.index)))
        return fail(line, "'" + std::string(text.substr(0, text.find('.'))) + "' is not declared");
    if (reg.file == RegisterFile::Temp && !writtenTemps_.count(reg.index))
        return fail(line, "'" + std::string(text.substr(0, text.find('.'))) + "' is read before it is written");
    // A dot must be followed by one to four letters. Without a dot the source keeps the swizzle it
    // was created with.
    if (text.find('.') != std::string_view::npos && (suffix.empty() || suffix.size() > 4))
        return fail(line, "bad swizzle '." + std::string(suffix) + "'");
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const int component = componentOf(suffix[i]);
        if (component < 0)
            return fail(line, "bad swizzle '." + std::string(suffix) + "'");
        // ".xy" ends up as 0, 1, 1, 1 and ".x" as 0, 0, 0, 0; the second form is what the scalar
        // instructions look for.
        source->swizzle[i] = static_cast<std::uint8_t>(component);
    }
    // A short swizzle repeats its last component.
    for (std::size_t i = suffix.size(); i > 0 && i < 4; ++i)
        source->swizzle[i] = source->swizzle[suffix.size() - 1];
    return true;
}

bool Parser::parseDestination(int line, std::string_view text, Destination* destination)
{
    std::string_view suffix;
    if (!parseRegister(line, text, &destination->reg, &suffix))
        return false;
    const RegisterFile file = destination->reg.file;
    if (file != RegisterFile::Temp && file != RegisterFile::Output)
        return fail(line, "'" + std::string(text.substr(0, text.find('.'))) + "' cannot be written");
    // Without a suffix the mask keeps its initial value; with one it is rebuilt from zero.
    if (text.find('.') == std::string_view::npos)
        return true;
    destination->mask = 0;
    int last = -1;
    for (char c : suffix) {
        const int component = componentOf(c);
        // One comparison covers three errors. An unknown letter is -1 and never exceeds last, a
        // repeat as in ".xx" equals it, and a wrong order as in ".yx" falls below it.
        if (component <= last)
            return fail(line, "bad write mask '." + std::string(suffix) + "'");
        // Bit 0 is x and bit 3 is w: ".xz" gives 1 + 4 = 5.
        destination->mask |= static_cast<std::uint8_t>(1u << component);
        last = component;
    }
    if (!destination->mask)
        return fail(line, "bad write mask '.'");
    return true;
}

bool Parser::definition(int line, const std::vector<std::string_view>& operands)
{
    if (operands.size() != 5)
        return fail(line, "'def' takes 5 operands, found " + std::to_string(operands.size()));
    Register reg;
    std::string_view suffix;
    if (!parseRegister(line, operands[0], &reg, &suffix))
        return false;
    // Looks for the dot and not at the suffix, so that "c0." is refused too.
    if (reg.file != RegisterFile::Constant || operands[0].find('.') != std::string_view::npos)
        return fail(line, "'def' needs a constant register, found '" + std::string(operands[0]) + "'");
    Vec4 value{};
    for (int i = 0; i < 4; ++i) {
        // strtof needs a terminated string, which a view into the statement is not.
        const std::string number(operands[i + 1]);
        char* end = nullptr;
        value[i] = std::strtof(number.c_str(), &end);
        // The number has to use up the operand, so "1.0f" fails. The finite test turns away "inf",
        // "nan" and values that overflow, such as 1e99.
        if (number.empty() || end != number.c_str() + number.size() || !std::isfinite(value[i]))
            return fail(line, "bad number '" + number + "'");
    }
    // A second def of the same register replaces the first.
    program_.definitions[reg.index] = value;
    return true;
}

bool Parser::declaration(int line, std::string_view mnemonic, const std::vector<std::string_view>& operands)
{
    const std::string name(mnemonic);
    if (operands.size() != 1)
        return fail(line, "'" + name + "' takes 1 operand, found " + std::to_string(operands.size()));
    Register reg;
    std::string_view suffix;
    if (!parseRegister(line, operands[0], &reg, &suffix))
        return false;
    if (mnemonic == "dcl_2d") {
        if (reg.file != RegisterFile::Sampler || !suffix.empty())
            return fail(line, "'dcl_2d' needs a sampler register, found '" + std::string(operands[0]) + "'");
        samplers_.insert(reg.index);
        return true;
    }
    int set = -1;
    if (mnemonic == "dcl") {
        if (program_.majorVersion != 2)
            return fail(line, "'dcl' needs ps_2_0");
        if (reg.file != RegisterFile::TexCoord)
            return fail(line, "'dcl' needs a texture-coordinate register, found '" + std::string(operands[0]) + "'");
        // In ps_2_0 the register number is also the set number: t3 reads set 3.
        set = reg.index;
    } else if (mnemonic.substr(0, 12) == "dcl_texcoord") {
        if (program_.majorVersion != 3)
            return fail(line, "'" + name + "' needs ps_3_0");
        const std::string_view digits = mnemonic.substr(12);
        // No digit means set 0 and one digit from 0 to 7 names the set. "dcl_texcoord8" and
        // "dcl_texcoord10" give -1 and are refused.
        set = digits.empty() ? 0 : (digits.size() == 1 && digits[0] >= '0' && digits[0] <= '7' ? digits[0] - '0' : -1);
        if (set < 0)
            return fail(line, "unknown declaration '" + name + "'");
        if (reg.file != RegisterFile::Input)
            return fail(line, "'" + name + "' needs an input register, found '" + std::string(operands[0]) + "'");
    } else {
        return fail(line, "unknown declaration '" + name + "'");
    }
    // The mask letters are checked but not kept; the declaration applies to the whole register.
    for (char c : suffix)
        if (componentOf(c) < 0)
            return fail(line, "bad write mask '." + std::string(suffix) + "'");
    program_.inputTexCoordSet[reg.index] = set;
    return true;
}

bool Parser::instruction(int line, Opcode op, std::string_view name, const std::vector<std::string_view>& operands)
{
    Instruction in;
    in.op = op;
    in.line = line;
    in.sourceCount = sourceCount(op);
    // The expected number includes the destination: mad has 3 sources and takes 4 operands.
    if (static_cast<int>(operands.size()) != in.sourceCount + 1)
        return fail(line, "'" + std::string(name) + "' takes " + std::to_string(in.sourceCount + 1)
                              + " operands, found " + std::to_string(operands.size()));
    if (!parseDestination(line, operands[0], &in.dst))
        return false;
    for (int i = 0; i < in.sourceCount; ++i) {
        Source& source = in.src[i];
        if (!parseSource(line, operands[i + 1], &source))
            return false;
        // Only the second source of texld may be a sampler. The comparison below rejects both a
        // sampler anywhere else and another register in that place.
        const bool samplerSlot = op == Opcode::Texld && i == 1;
        if (samplerSlot != (source.reg.file == RegisterFile::Sampler))
            return fail(line, samplerSlot ? "'texld' needs a sampler, found '" + std::string(operands[i + 1]) + "'"
                                          : "'" + std::string(operands[i + 1]) + "' cannot be read here");
        if (samplerSlot && !samplers_.count(source.reg.index))
            return fail(line, "sampler '" + std::string(operands[i + 1]) + "' is not declared");
        const auto& sw = source.swizzle;
        if (isScalar(op) && !(sw[0] == sw[1] && sw[1] == sw[2] && sw[2] == sw[3]))
            return fail(line, "'" + std::string(name) + "' needs a single-component source, found '"
                                  + std::string(operands[i + 1]) + "'");
    }
    // Recorded after the sources are checked, so an instruction cannot count its own write: "add
    // r0, r0, c0" fails if nothing wrote r0 earlier.
    if (in.dst.reg.file == RegisterFile::Temp)
        writtenTemps_.insert(in.dst.reg.index);
    program_.instructions.push_back(in);
    return true;
}

} // namespace

// An opcode not listed counts as having two sources, as add, mul, pow, dp3, dp4 and texld do.
int sourceCount(Opcode op)
{
    switch (op) {
    case Opcode::Mov: case Opcode::Exp: case Opcode::Log: case Opcode::Rsq: return 1;
    case Opcode::Mad: return 3;
    default: return 2;
    }
}

// Lists the constants that are read but have no def, once each in ascending order. It looks at the
// finished program, so a def placed after the use still counts. With c0 defined and c2, c0 and c1
// read, the result is 1, 2.
std::vector<int> ShaderProgram::externalConstants() const
{
    std::set<int> used;
    for (const Instruction& in : instructions)
        for (int i = 0; i < in.sourceCount; ++i)
            if (in.src[i].reg.file == RegisterFile::Constant && !definitions.count(in.src[i].reg.index))
                used.insert(in.src[i].reg.index);
    return {used.begin(), used.end()};
}

// Gives the highest output index plus one, not the number of outputs written: a program writing
// just oC2 returns 3, and one without outputs returns 0.
int ShaderProgram::outputCount() const
{
    int count = 0;
    for (const Instruction& in : instructions)
        if (in.dst.reg.file == RegisterFile::Output)
            count = std::max(count, in.dst.reg.index + 1);
    return count;
}

std::optional<ShaderProgram> assembleShader(std::string_view text, std::string* error)
{
    return Parser().run(text, error);
}

} // namespace gpu
