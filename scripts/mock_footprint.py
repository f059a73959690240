#!/usr/bin/env python3
"""Writes the mock back-end's full footprint, the accounts reply a person meets on the sphere when the app runs on
the built-in mock: a few hundred accounts of invented brands over every classification the data service sends,
spread over the mock's two mailboxes, some new, some favourite, some breached with their alerts and recommended
actions, each with what it collects and shares. Run from the repository root:

    python3 scripts/mock_footprint.py

The output is the same on every run and every Python version: the choices come from a generator of our own with a
fixed seed, not from the random module, whose sequences may change between versions. Brand names are made up from
invented words; domains are under the reserved ".example" top-level domain."""
import json

OUT = "Kestrova/BundleResources/MockData/UserAndBreachAccountsGetFull.json"

# The mock's mailboxes, as its mailbox list names them; most accounts are found in the first.
MAILBOXES = ["mock.sampleuser@gmail.com", "mock.secondmailbox@outlook.com"]
# The footprint's present, its last login: new accounts were found in the weeks before it, breaches happened in the
# five years before it, so the activity feed reads as recent for a while.
LAST_LOGIN = "2026-11-30T08:12:40.000+0000"
NOW_DAY = (2026, 11, 30)


class Choices:
    """A 64-bit linear congruential generator (Knuth's MMIX constants); the top 32 bits are used."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next32(self):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) & 0xFFFFFFFFFFFFFFFF
        return self.state >> 32

    def below(self, n):
        return (self.next32() * n) >> 32

    def chance(self, percent):
        return self.below(100) < percent

    def pick(self, items):
        return items[self.below(len(items))]

    def some(self, items, count):
        pool = list(items)
        taken = []
        for _ in range(min(count, len(pool))):
            taken.append(pool.pop(self.below(len(pool))))
        return taken

    def shuffled(self, items):
        return self.some(items, len(items))


# Invented words: none of them names a company.
WORDS = [
    "Aberlune", "Brackwell", "Calderix", "Dovetane", "Elmsworth", "Fernwick", "Galvora", "Hollowmere", "Ivendale",
    "Jarrowin", "Larkspire", "Mirrowen", "Norvale", "Ostrelle", "Quillory", "Rennaby", "Sablewick", "Tindrel",
    "Umberlin", "Varnholt", "Wyndlow", "Yarrowby", "Zephrane", "Ashcombe", "Belvarro", "Corrimund", "Drevlin",
    "Eskerdale", "Flinthaven", "Grisbeck", "Harlowen", "Isolde Row", "Junipal", "Kettleby", "Lumaroon", "Marlowick",
    "Nimbrel", "Oakhollow", "Pembrow", "Quaystone", "Rookmere", "Silvaran", "Thistlebay", "Undervale", "Velmora",
    "Whinfell", "Yellowick", "Zanderby", "Brambleton", "Cindervale", "Dunmorrow", "Emberlin", "Foxendale",
    "Glenharrow", "Heatherlow", "Ironmere", "Kindlewood", "Lowenbrook", "Moorlark", "Nettlebridge", "Orlaith",
    "Pinewhistle", "Redmarrow", "Stoneclough", "Tallowin", "Vantreve", "Willowmarsh", "Amberlyn", "Brisanto",
    "Copperlane", "Dapplefold", "Eversel", "Frostmere", "Gildenvale", "Hazelbrook",
]

# The data service's classification codes, each with the words its brands end in and how many brands it gets.
CLASSIFICATIONS = [
    (301, "Financial", ["Bank", "Credit Union", "Pay", "Wallet", "Lending"], 18),
    (302, "Personal", ["Family Tree", "Wedding List", "Genealogy"], 4),
    (303, "Not An Account", ["Newsletter", "Mailers"], 3),
    (304, "Unknown", ["Services", "Group"], 3),
    (305, "Travel & Transportation", ["Air", "Rail", "Stays", "Car Hire", "Travel"], 18),
    (306, "Other", ["Rewards", "Club"], 4),
    (307, "Shopping", ["Market", "Outfitters", "Goods", "Bazaar", "Home Store", "Shoes"], 36),
    (308, "Internet", ["Cloud", "Mail", "Drive", "Hosting", "Photos"], 18),
    (309, "Finances & Utilities", ["Energy", "Water", "Insurance", "Invest", "Mobile"], 16),
    (310, "Entertainment", ["Cinema", "Games", "Music", "Tickets", "Streaming"], 22),
    (311, "Health & Fitness", ["Health", "Fitness", "Pharmacy", "Clinic", "Run Club"], 18),
    (312, "Social", ["Circle", "Connect", "Chat", "Forum", "Friends"], 20),
    (313, "Professional & Education", ["Jobs", "Learning", "Academy", "Docs", "Careers"], 16),
    (314, "Activities & Recreation", ["Outdoors", "Trails", "Climbing", "Golf", "Sailing"], 12),
    (315, "Reading & News", ["News", "Gazette", "Books", "Times", "Reader"], 18),
    (316, "Food & Dining", ["Eats", "Kitchen", "Bakery", "Pizza", "Grocer"], 14),
]

# What brands of a classification collect, as the data service's taxonomy names them: (type, field) pairs, the
# common ones first.
COMMON = [("Contact", "email address"), ("Contact", "name"), ("Account Access", "password"),
          ("Device", "ip address"), ("Online Activity", "browsing history")]
BY_CODE = {
    301: [("Financial", "credit card number"), ("Financial", "bank account number"), ("Personal ID", "social security number"),
          ("Contact", "phone number"), ("Contact", "home address")],
    302: [("Personal ID", "date of birth"), ("Social", "family members"), ("Contact", "home address")],
    303: [("Online Activity", "email opens")],
    304: [("Other", "preferences")],
    305: [("Personal ID", "passport number"), ("Lifestyle", "travel history"), ("Financial", "credit card number"),
          ("Device", "location data")],
    306: [("Lifestyle", "purchase history"), ("Other", "preferences")],
    307: [("Financial", "credit card number"), ("Contact", "home address"), ("Lifestyle", "purchase history"),
          ("Contact", "phone number")],
    308: [("Device", "location data"), ("Device", "device identifiers"), ("Online Activity", "search history")],
    309: [("Financial", "bank account number"), ("Contact", "home address"), ("Personal ID", "social security number")],
    310: [("Lifestyle", "viewing history"), ("Financial", "credit card number"), ("Device", "device identifiers")],
    311: [("Medical", "health records"), ("Medical", "fitness data"), ("Personal ID", "date of birth"),
          ("Device", "location data")],
    312: [("Social", "friends list"), ("Social", "photos"), ("Device", "location data"), ("Personal ID", "date of birth")],
    313: [("Personal ID", "employment history"), ("Contact", "phone number"), ("Social", "profile picture")],
    314: [("Device", "location data"), ("Lifestyle", "activity history"), ("Medical", "fitness data")],
    315: [("Lifestyle", "reading history"), ("Financial", "credit card number")],
    316: [("Contact", "home address"), ("Lifestyle", "purchase history"), ("Device", "location data")],
}
SHARED = [("Contact", "email address"), ("Online Activity", "browsing history"), ("Device", "location data"),
          ("Lifestyle", "purchase history")]

BREACH_STORIES = [
    ("Customer records of {name} were exposed.",
     "Names, e-mail addresses and hashed passwords were taken from the {name} customer database."),
    ("An unprotected {name} server left account data open.",
     "A misconfigured database server of {name} was reachable from the internet for several weeks."),
    ("Attackers took {name} sign-in details.",
     "Sign-in names and passwords stored with a weak hash were copied from {name} and later offered for sale."),
    ("{name} payment details were skimmed.",
     "Code injected into the {name} checkout page copied card details as customers typed them."),
    ("A {name} partner lost member data.",
     "A marketing partner of {name} exposed member names, addresses and phone numbers."),
]
DATA_CLASSES = [
    ("Contact", ["Email addresses", "Names", "Phone numbers", "Physical addresses"]),
    ("Credentials", ["Passwords", "Security questions and answers", "Usernames"]),
    ("Financial", ["Credit card numbers", "Bank account numbers", "Partial credit card data"]),
    ("Personal", ["Dates of birth", "Genders", "Social security numbers"]),
    ("Device", ["IP addresses", "Device information"]),
]
ACTIONS = [
    ("Change your password", "Pick a new password for this account.", "Use a password that you use nowhere else."),
    ("Turn on two-step verification", "Ask for a code as well as your password.",
     "A code from your phone keeps others out even when they know your password."),
    ("Watch your statements", "Look out for payments you did not make.",
     "Tell your bank at once about any charge you do not recognise."),
    ("Beware of phishing e-mails", "Expect e-mails that pretend to come from this brand.",
     "Do not follow links in e-mails that ask for your sign-in details."),
    ("Freeze your credit", "Stop new credit being opened in your name.",
     "Ask the credit bureaus to freeze your file until you need it."),
    ("Update your security questions", "Choose new answers that others cannot guess.",
     "Answers to security questions can unlock an account as a password does."),
]
UNRESOLVED, RESOLVED = "Unresolved", "Resolved - Action Taken"


def slug(name):
    return "".join(c for c in name.lower() if c.isalnum())


def days_from_civil(y, m, d):
    # Days since 1970-01-01 of a proleptic Gregorian date.
    y -= m <= 2
    era = y // 400
    yoe = y - era * 400
    doy = (153 * (m + (-3 if m > 2 else 9)) + 2) // 5 + d - 1
    doe = yoe * 365 + yoe // 4 - yoe // 100 + doy
    return era * 146097 + doe - 719468


def civil_from_days(z):
    z += 719468
    era = z // 146097
    doe = z - era * 146097
    yoe = (doe - doe // 1460 + doe // 36524 - doe // 146096) // 365
    y = yoe + era * 400
    doy = doe - (365 * yoe + yoe // 4 - yoe // 100)
    mp = (5 * doy + 2) // 153
    d = doy - (153 * mp + 2) // 5 + 1
    m = mp + (3 if mp < 10 else -9)
    return y + (m <= 2), m, d


def day_text(day):
    y, m, d = civil_from_days(day)
    return "%04d-%02d-%02d" % (y, m, d)


def moment_text(day, seconds):
    return "%sT%02d:%02d:%02d.000+0000" % (day_text(day), seconds // 3600, seconds // 60 % 60, seconds % 60)


def main():
    rng = Choices(0x4B657374726F7661)
    today = days_from_civil(*NOW_DAY)
    first_day = days_from_civil(2009, 3, 1)

    # Every brand: a classification and a name that no other brand has.
    brands = []
    used = set()
    for code, _, endings, count in CLASSIFICATIONS:
        made = 0
        while made < count:
            name = rng.pick(WORDS) + " " + rng.pick(endings)
            if name in used:
                continue
            used.add(name)
            brands.append((code, name))
            made += 1
    brands = rng.shuffled(brands)

    # Who is what: the first brands of the shuffled list get the roles, so every role falls on a mix of
    # classifications.
    breached = set(range(0, 26))          # 26 brands with a breach alert
    # of which two were set aside by the user, not counted as breached
    dismissed = {3: "Dismissed - Already Addressed", 11: "Dismissed - Not Concerned"}
    resolved = {5, 9, 17}                 # and three are resolved: still counted
    new = set(range(20, 56))              # 36 new accounts, six of them breached
    favourite = set(range(50, 72)) | {1, 7}  # 24 favourites, two of them breached, six of them new
    second_mailbox = set(i for i in range(len(brands)) if i % 3 == 2)
    in_both = set(range(200, 212))        # twelve brands found in both mailboxes

    accounts = []
    brand_id, subscriber_id, alert_id, action_id = 6001, 8001, 91001, 92001
    for index, (code, name) in enumerate(brands):
        word = slug(name)
        domain = word + ".example"
        domains = [domain]
        if rng.chance(20):
            domains.append("my" + word + ".example")
        # New accounts were found in the last weeks; the others any time since 2009.
        if index in new:
            created = today - 1 - rng.below(60)
        else:
            created = first_day + rng.below(today - 90 - first_day)
        created_text = moment_text(created, rng.below(86400))

        pool = COMMON + BY_CODE[code]
        wanted = BY_CODE[code][:1] + rng.some(pool, 1 + rng.below(5))
        collected = []
        for kind, field in wanted:
            entry = {"taxonomyType": kind, "taxonomyData": field}
            if entry not in collected:
                collected.append(entry)
        shared = [{"taxonomyType": kind, "taxonomyData": field} for kind, field in rng.some(SHARED, rng.below(3))]
        domain_maps = []
        for at, each in enumerate(domains):
            # A brand's second domain only has its own privacy page: the account page lists what every domain
            # collects, repeats included.
            value = {"domainUrl": "https://" + each + "/privacy"}
            if at == 0:
                value["collectedInformation"] = collected
                value["sharedInformation"] = shared
            domain_maps.append({each: value})

        breaches = []
        if index in breached:
            overview, details = rng.pick(BREACH_STORIES)
            # A few breaches of the last weeks, the others over the last five years.
            if index < 8:
                breach_day = today - 5 - rng.below(50)
            else:
                breach_day = today - 60 - rng.below(5 * 365)
            classes = {}
            for kind, items in [DATA_CLASSES[0]] + rng.some(DATA_CLASSES[1:], 1 + rng.below(3)):
                classes[kind] = rng.some(items, 1 + rng.below(len(items)))
            if index in dismissed:
                disposition = dismissed[index]
            elif index in resolved:
                disposition = RESOLVED
            else:
                disposition = UNRESOLVED
            status_day = min(breach_day + 1 + rng.below(20), today)
            actions = []
            for order, (action, alert_text, description) in enumerate(
                    [ACTIONS[0]] + rng.some(ACTIONS[1:], 1 + rng.below(3)), start=1):
                action_disposition = "Recommended"
                if disposition == RESOLVED or (order > 1 and rng.chance(20)):
                    action_disposition = "Marked Completed"
                elif index in dismissed:
                    action_disposition = "Marked Skipped"
                actions.append({"actionName": action, "alertActionDescription": alert_text,
                                "displayOrder": str(order), "actionDescription": description,
                                "alertActionId": action_id, "breachAlertId": alert_id,
                                "actionDisposition": action_disposition, "statusDisplayDate": day_text(status_day)})
                action_id += 1
            breaches.append({"brandId": brand_id, "domain": domain, "breachAlertId": alert_id, "breachName": name,
                             "breachOverview": overview.format(name=name), "breachDetails": details.format(name=name),
                             "breachDate": day_text(breach_day), "breachDisposition": disposition,
                             "dataClasses": classes, "actions": actions, "statusDisplayDate": day_text(status_day)})
            alert_id += 1

        mailboxes = [MAILBOXES[1] if index in second_mailbox else MAILBOXES[0]]
        if index in in_both:
            mailboxes = MAILBOXES
        for mailbox in mailboxes:
            accounts.append({
                "brandName": name,
                "brandLogoUrl": "https://www.kestrova.app/mock/logos/" + word + ".png",
                "brandCreatedTime": created_text,
                "emailAccount": mailbox,
                "brandId": brand_id,
                "isFavorite": "true" if index in favourite and mailbox == mailboxes[0] else "false",
                "subscriberAccountId": subscriber_id,
                "newAccount": "true" if index in new else "false",
                "classification": code,
                "domains": domain_maps,
                "breaches": breaches,
            })
            subscriber_id += 1
        brand_id += 1

    reply = {"lastLoginTime": LAST_LOGIN, "brandDetails": accounts, "hashCode": "mock-full-footprint-1"}
    with open(OUT, "w", encoding="utf-8") as out:
        json.dump(reply, out, indent=1, ensure_ascii=False)
        out.write("\n")


if __name__ == "__main__":
    main()
