// The title's own relative paths inside its install and launcher folders, as the title lays them
// out; join them with joinPath.
#pragma once

namespace TitlePaths {

inline constexpr char gameExe[] = "Client\\Binaries\\Win64\\tarnfell.exe";
// The file name of gameExe: the name the title's process runs under.
inline constexpr char gameExeName[] = "tarnfell.exe";
inline constexpr char clientExe[] = "Client\\Binaries\\Win64\\Client.exe";
inline constexpr char launcherExe[] = "Launcher\\vorm_launcher.exe";
inline constexpr char binariesFolder[] = "Client\\Binaries\\Win64";
inline constexpr char patchFolder[] = "Client\\Documents\\Patch";
inline constexpr char cloudFileSys[] = "Client\\Content\\cloudfilesys";
inline constexpr char backupFolder[] = "Client\\Backup";

} // namespace TitlePaths
