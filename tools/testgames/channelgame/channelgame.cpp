// A game as the client's window-message channels see it. It registers the windows its options
// name, prints every message it receives as one line, answers pings (unless told not to), and
// sends the requests that standard input asks for, one per line, in the words of ChannelClient.h
// ("ticket 0", "switch abc", ...); "quit" ends it.
// "--hold-clients <key>" registers the key's client window at every index.
// Options besides the windows: "--no-answer" answers no ping, "--answer N" only the first N, and
// "--hang" blocks the main window's thread at the first ping, so that it never answers a send
// again (a game that hangs).
#include "ChannelClient.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
    channelclient::setOutput([](const std::string &line) { std::cout << line << std::endl; });
    channelclient::PingAnswers answers;
    std::vector<std::string> done;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        if (option == "--main") {
            ++i;
            done.push_back(channelclient::registerMain(value));
        } else if (option == "--hold-clients") {
            ++i;
            done.push_back(channelclient::holdClientWindows(value));
        } else if (option == "--repair") {
            ++i;
            done.push_back(channelclient::registerRepair(std::stoi(value)));
        } else if (option == "--hold-main") {
            done.push_back(channelclient::holdMainServer());
        } else if (option == "--hold-repair") {
            done.push_back(channelclient::holdRepairServer());
        } else if (option == "--no-answer") {
            answers.answer = false;
        } else if (option == "--answer") {
            answers.left = std::stoi(value);
            ++i;
        } else if (option == "--hang") {
            answers.hang = true;
        }
    }
    channelclient::setPingAnswers(answers);
    std::string ready = "ready pid=" + std::to_string(::getpid());
    for (const std::string &item : done)
        ready += " " + item;
    std::cout << ready << std::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "quit")
            break;
        channelclient::request(command, words);
    }
    std::fflush(stdout);
    ::_exit(0);
}
