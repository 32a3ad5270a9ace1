// A game that plays the account and payment library as a real game does: a plain program built
// against the published header alone and linked with libtolv.so. Its main thread is the game
// thread: each frame pumps the library's messages, then waits up to 10 ms for a command.
//
// Commands, one per line on standard input:
//   option <key> <int|bool|text> <value>   init   rsakey
//   login                                   (the login window, over no window of the game's)
//   pelvlogin <account> <password>          (encrypted with the key of the last slot 14)
//   tokenlogin [uid]   ticket   tokeninfo
//   pay <order> <channel>   closepay   pump <frames>   logout   release   quit
//   initaas <sign key> <main host> <rules host>   (init's billing game id and channel)
//   checkenter <login sn> <uid> <name>   roleenter <login sn> <uid> <name> <role> <host id>
//   rolequit
// Every slot of the callback object is one JSON line on standard output; a command that answers
// itself (init, tokeninfo) writes one too. The library's log hook writes to --hook-file.
//
// Options: --game-id, --device, --channel, --billing-game-id (init's arguments), --debug N,
// --hook-file FILE, --window WIDTHxHEIGHT (the game's own window on $DISPLAY, opened first).
#include "game_window.h"
#include "json_line.h"
#include "password_cipher.h"
#include "recording_callback.h"
#include "tolv_interface.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>

namespace {

constexpr int kFrameWaitMs = 10;
// The game's area id at the anti-addiction service.
constexpr int kGameAid = 1;

FILE *g_hookFile = nullptr;
std::mutex g_hookLock;

void WriteHookLine(const char *line)
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    if (g_hookFile && line) {
        std::fputs(line, g_hookFile);
        std::fputc('\n', g_hookFile);
        std::fflush(g_hookFile);
    }
}

// Standard input's lines, taken without blocking the frames: a frame waits at most 10 ms.
class CommandQueue
{
public:
    // The next command, waiting at most one frame; false when none came. `closed` turns true
    // once standard input has ended and every line was taken.
    bool next(std::string &command, bool &closed)
    {
        closed = false;
        if (takeLine(command))
            return true;
        if (!m_closed) {
            pollfd input{STDIN_FILENO, POLLIN, 0};
            if (::poll(&input, 1, kFrameWaitMs) > 0)
                readAvailable();
        }
        if (takeLine(command))
            return true;
        closed = m_closed;
        return false;
    }

private:
    bool takeLine(std::string &command)
    {
        const auto end = m_buffer.find('\n');
        if (end == std::string::npos) {
            if (!m_closed || m_buffer.empty())
                return false;
            command = m_buffer; // a last line without its line feed
            m_buffer.clear();
            return true;
        }
        command = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 1);
        return true;
    }

    void readAvailable()
    {
        char chunk[4096];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0)
            m_closed = true;
        else
            m_buffer.append(chunk, static_cast<size_t>(got));
    }

    std::string m_buffer;
    bool m_closed = false;
};

struct InitArguments
{
    std::string gameId = "123";
    std::string device = "tolvgame-device";
    std::string channel = "orlimar";
    std::string billingGameId = "jf";
    int debug = 0;
    int windowWidth = 0; // no window of the game's own
    int windowHeight = 0;
};

class Game
{
public:
    explicit Game(InitArguments arguments)
        : m_arguments(std::move(arguments))
    {
        m_facade = Tolv::CTolv_Interface::Create_Interface();
        m_facade->SetLogHook(&WriteHookLine);
    }

    // Runs one command; false for "quit".
    bool run(const std::string &line)
    {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "quit")
            return false;
        if (command == "option")
            setOption(words);
        else if (command == "init")
            init();
        else if (command == "rsakey")
            m_facade->UILessRSAKeyGen();
        else if (command == "login")
            m_facade->login(0, 0);
        else if (command == "pelvlogin")
            pelvLogin(words);
        else if (command == "tokenlogin")
            tokenLogin(words);
        else if (command == "ticket")
            m_facade->GetUserTicket();
        else if (command == "tokeninfo")
            m_callback.print(JsonLine().text("tokeninfo", m_facade->getExtAccessTokenInfo()).str());
        else if (command == "pay")
            pay(words);
        else if (command == "closepay")
            m_facade->closePay();
        else if (command == "pump")
            pump(words);
        else if (command == "logout")
            m_facade->logout();
        else if (command == "initaas")
            initAas(words);
        else if (command == "checkenter")
            checkEnter(words);
        else if (command == "roleenter")
            roleEnter(words);
        else if (command == "rolequit")
            m_facade->RoleQuit();
        else if (command == "release")
            Tolv::CTolv_Interface::Release_Interface();
        else if (!command.empty())
            m_callback.print(JsonLine().text("unknown", line.c_str()).str());
        return true;
    }

    void frame() { Tolv::CTolv_Interface::PumpMessages(0); }

private:
    void setOption(std::istringstream &words)
    {
        std::string key, kind, value;
        words >> key >> kind;
        std::getline(words >> std::ws, value);
        // The library copies what it keeps before SetOption returns.
        if (kind == "int") {
            const int number = std::stoi(value);
            Tolv::CTolv_Interface::SetOption(key.c_str(), &number);
        } else if (kind == "bool") {
            const bool flag = value == "1" || value == "true";
            Tolv::CTolv_Interface::SetOption(key.c_str(), &flag);
        } else {
            Tolv::CTolv_Interface::SetOption(key.c_str(), value.c_str());
        }
    }

    void init()
    {
        const int result = m_facade->init(
            m_arguments.gameId.c_str(), m_arguments.device.c_str(), m_arguments.channel.c_str(), "",
            m_arguments.billingGameId.c_str(), &m_callback, m_arguments.debug);
        m_callback.print(JsonLine().number("init", result).str());
    }

    void pelvLogin(std::istringstream &words)
    {
        std::string account, password;
        words >> account >> password;
        const std::string encrypted = EncryptPassword(m_callback.publicKey(), password);
        m_facade->UILessPelvLogin(account.c_str(), encrypted.c_str(), "", true);
    }

    void tokenLogin(std::istringstream &words)
    {
        std::string uid;
        words >> uid;
        m_facade->UILessTokenLogin("", uid.c_str());
    }

    void pay(std::istringstream &words)
    {
        std::string order, channel;
        words >> order >> channel;
        m_facade->pay(order.c_str(), channel.c_str(), false, 0, false);
    }

    void initAas(std::istringstream &words)
    {
        std::string key, mainHost, rulesHost;
        words >> key >> mainHost >> rulesHost;
        m_facade->InitAAS(nullptr, key.c_str(), m_arguments.channel.c_str(),
                          m_arguments.device.c_str(), mainHost.c_str(), rulesHost.c_str());
    }

    void checkEnter(std::istringstream &words)
    {
        std::string sn, uid, name;
        words >> sn >> uid >> name;
        m_facade->CheckEnterWithSn(sn.c_str(), kGameAid, uid.c_str(), name.c_str(), 0, "");
    }

    void roleEnter(std::istringstream &words)
    {
        std::string sn, uid, name, role;
        int host = 0;
        words >> sn >> uid >> name >> role >> host;
        m_facade->RoleEnterWithSn(sn.c_str(), kGameAid, uid.c_str(), name.c_str(), role.c_str(),
                                  host);
    }

    void pump(std::istringstream &words)
    {
        int frames = 0;
        words >> frames;
        for (int i = 0; i < frames; ++i)
            Tolv::CTolv_Interface::PumpMessages(kFrameWaitMs);
    }

    InitArguments m_arguments;
    RecordingCallback m_callback;
    Tolv::CTolv_Interface *m_facade = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    InitArguments arguments;
    const std::map<std::string, std::string *> texts = {
        {"--game-id", &arguments.gameId},
        {"--device", &arguments.device},
        {"--channel", &arguments.channel},
        {"--billing-game-id", &arguments.billingGameId},
    };
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (const auto text = texts.find(option); text != texts.end()) {
            *text->second = value;
        } else if (option == "--window") {
            if (std::sscanf(value.c_str(), "%dx%d", &arguments.windowWidth,
                            &arguments.windowHeight)
                    != 2
                || arguments.windowWidth <= 0 || arguments.windowHeight <= 0) {
                std::fprintf(stderr, "tolvgame: --window takes WIDTHxHEIGHT\n");
                return 2;
            }
        } else if (option == "--debug") {
            arguments.debug = std::stoi(value);
        } else if (option == "--hook-file") {
            g_hookFile = std::fopen(value.c_str(), "a");
            if (!g_hookFile) {
                std::perror(value.c_str());
                return 2;
            }
        } else {
            std::fprintf(stderr, "tolvgame: unknown option %s\n", option.c_str());
            return 2;
        }
    }

    std::unique_ptr<GameWindow> window;
    if (arguments.windowWidth > 0) {
        std::string error;
        window = std::make_unique<GameWindow>(arguments.windowWidth, arguments.windowHeight, error);
        if (!window->isOpen()) {
            std::fprintf(stderr, "tolvgame: no window: %s\n", error.c_str());
            return 2;
        }
    }
    Game game(arguments);
    CommandQueue commands;
    for (;;) {
        if (window)
            window->drain();
        game.frame();
        std::string command;
        bool closed = false;
        if (commands.next(command, closed)) {
            if (!game.run(command))
                break;
        } else if (closed) {
            std::fprintf(stderr, "tolvgame: standard input ended without quit\n");
            return 1;
        }
    }
    // The library's threads may still log while the process ends: the hook stays callable and
    // writes nothing once the file is closed.
    std::lock_guard<std::mutex> lock(g_hookLock);
    if (g_hookFile)
        std::fclose(std::exchange(g_hookFile, nullptr));
    return 0;
}
