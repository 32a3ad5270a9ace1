// Records of the configuration family: the client's initial configuration, the server time,
// the network check's configuration, community sections and the name-service look-up.
#pragma once

#include "DistributionData.h"

// When the client trims its memory and its web views' ("free_memory_conf").
struct FreeMemoryConf
{
    bool open = false;
    // Seconds.
    int polling_check_interval = 3600;
    // MiB.
    int mem_threshold = 500;
    // Seconds.
    int active_wait_time = 300;
    // Seconds.
    int freeze_time = 600;
};

// The client's configuration from "/app/v1/config/init".
struct ClientConfigRecord
{
    // "version" / "windows": the client's own upgrade entry.
    CommonDataType::UpgradeItemInfo windows;
    // "frequency" / "game_library_activity_news_sync": the game page's news refresh, seconds.
    int game_library_activity_news_sync = 1800;
    bool hide_more_games = false;
    bool is_platform_channel = true;
    bool can_downgrade_if_login_fail = true;
    bool use_httpdns = false;
    std::vector<int> gray_conf_v5744;
    std::string channel_cost_center_code;
    bool open_homepage_on_game_exit = false;
    std::vector<std::string> protected_install_paths;
    FreeMemoryConf free_memory_conf;
    bool sub_channel_hide_function = false;
};
using GetAppInitConfgisData = ClientConfigRecord;

struct ServerInfoData
{
    // Milliseconds since 1970.
    std::int64_t timestamp = 0;
};

struct NetworkProbGuide
{
    std::string title;
    std::string url;
};

struct NetworkProbSubStep
{
    std::string step_key;
    std::vector<std::string> step_data;
    std::string init_tip;
    std::string checking_tip;
    std::string success_tip;
    std::string fail_tip;
    NetworkProbGuide guide;
};

// One step of a game's network check.
struct NetworkProbStep
{
    std::string step_key;
    std::string step_title;
    std::vector<std::string> step_data;
    std::string init_tip;
    std::string checking_tip;
    std::string success_tip;
    std::string fail_tip;
    NetworkProbGuide guide;
    bool is_multi_steps = false;
    std::vector<NetworkProbSubStep> sub_steps;
};

struct NetworkProbConfigData
{
    std::vector<NetworkProbStep> config;
    std::string cdn_probe_url;
};

// A section of a game's community.
struct DiscussionSection
{
    int id = 0;
    std::string name;
};

struct GetDiscussionSectionsData
{
    std::vector<DiscussionSection> sections;
};

// The name-service look-up: the client's address and resolver with their places; "res" is
// "correct" when the client's name resolution is right.
struct DNSFromNSToolData
{
    std::string ip;
    std::string dns;
    std::string ip_continent;
    std::string ip_country;
    std::string ip_province;
    std::string ip_city;
    std::string ip_isp;
    std::string dns_continent;
    std::string dns_country;
    std::string dns_province;
    std::string dns_city;
    std::string dns_isp;
    std::string res;
    std::string msg;
};

// Readers and writers (RecordJson.h).
ZG_JSON_IO(FreeMemoryConf);
ZG_JSON_IO(ClientConfigRecord);
ZG_JSON_IO(ServerInfoData);
ZG_JSON_IO(NetworkProbGuide);
ZG_JSON_IO(NetworkProbSubStep);
ZG_JSON_IO(NetworkProbStep);
ZG_JSON_IO(NetworkProbConfigData);
ZG_JSON_IO(DiscussionSection);
ZG_JSON_IO(GetDiscussionSectionsData);
ZG_JSON_IO(DNSFromNSToolData);
