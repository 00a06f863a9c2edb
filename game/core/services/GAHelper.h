#pragma once
// Analytics hooks. The game reports at fixed points; no analytics service is wired in,
// so the hooks do nothing.
#include <string>

enum class GAProgressType { Start = 1, Complete = 2, Fail = 3 };
enum class GAResourceType { Source = 1, Sink = 2 };

class GAHelper {
public:
    static void start();
    static void addDesignEvent(std::string eventId); // colon-separated id
    static void addDesignEvent(std::string eventId, int value);
    static void addProgressEvent(GAProgressType status, int stage, int count1, int count2);
    static void addResourceEvent(GAResourceType flow, std::string currency, int amount, std::string itemType,
                                 std::string itemId);
    static void checkRichUser();
    static void setRichUser();
};
