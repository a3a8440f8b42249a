#pragma once
// The main menu's view of the map library: installs the shipped maps of
// every map scene when the menu starts and answers the file lists' questions
// about the folders. The work is in MapLibrary; this adds the engine's
// folders and the scene picked in the main menu.
#include <string>
#include <vector>

#include "game/maps/LevelConfig.h"
#include "platform/core/Core.h"
#include "platform/core/SceneSingleton.h"

namespace ty {

class FileChecker : public Behaviour<FileChecker> {
public:
    static inline SceneSingleton<FileChecker> instance;

    std::vector<LevelConfig> defaultLevels;

    void Awake() override { instance.Claim(*this); }
    // Installs every config of defaultLevels.
    void Start() override;

    // defaultLevels = the shipped maps of every registered scene, from the
    // package data folder.
    void LoadShippedLevels();

    void Init(const LevelConfig& config);
    int GetCountFiles(const std::string& sceneName) const;
    static bool IsContainsDefaultType(const std::string& fileName);
    std::vector<std::string> GetFilesInDirectory(const std::string& sceneName,
                                                 bool withDefault) const;
    // From the folder of the scene selected in the main menu; empty without one.
    std::string GetJsonFile(const std::string& fileName) const;

private:
    // Empty (logged once) when the app gave no data directory: the library
    // is then left alone rather than looked for at the file-system root.
    std::string DataDir() const;
};

}  // namespace ty
